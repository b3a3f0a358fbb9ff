// The program entry: the application object, the main window, the message loop.
#include "window/Calc.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    try {
        ApplicationInitialize();
        ApplicationCreateForm(Form1);
        ApplicationRun();
    } catch (const Exception& e) {
        ApplicationShowException(e);
    }
    delete Form1;
    Form1 = nullptr;
    return 0;
}
