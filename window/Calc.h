// The main window: five pages of controls built from the form description
// Calc.ui, the exit path and the settings file.
#pragma once

#include "platform/Application.h"
#include "platform/Chart.h"
#include "platform/Controls.h"
#include "window/analysis/setup.h"

#include <memory>

namespace Ui {
class TForm1;
}

class TForm1 : public TForm {
    Q_OBJECT

public:
    // Builds every control with its form value, then runs FormCreate.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls, each bound by its name to the control of the form.
    TButton* Button2;
    TTabbedNotebook* MyArt;
    TMaskEdit* MyInf;
    TMaskEdit* MyCav;
    TMaskEdit* MyArti;
    TMaskEdit* OppArt;
    TMaskEdit* OppCav;
    TMaskEdit* OppInf;
    TLabel* Label1;
    TLabel* Cavalry;
    TLabel* Artilery;
    TLabel* Your;
    TLabel* Opponent;
    TRadioGroup* RadioGroup1;
    TRadioButton* iam;
    TRadioButton* theyare;
    TComboBox* Terrain;
    TLabel* Label5;
    TCheckBox* CrossWaterBox;
    TLabel* Label6;
    TButton* Button1;
    TMaskEdit* MyLevel;
    TMaskEdit* MyCS;
    TMaskEdit* MyCF;
    TMaskEdit* OppCF;
    TMaskEdit* OppCS;
    TMaskEdit* OppLevel;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;
    TMemo* OutputWindow;
    TEdit* CNum;
    TLabel* Label2;
    TButton* Button3;
    TMemo* OutputWindow2;
    TMaskEdit* InfCostE;
    TLabel* Label3;
    TMaskEdit* CavCostE;
    TMaskEdit* ArtCostE;
    TLabel* Label4;
    TLabel* Label10;
    TButton* Button4;
    TLabel* Label11;
    TRadioGroup* Function;
    TRadioGroup* Constant;
    TMemo* OutputWindow3;
    TRadioGroup* MyReligion;
    TRadioGroup* OppReligion;
    TTrackBar* MyQuality;
    TTrackBar* MyLand;
    TTrackBar* MyAristoctacy;
    TTrackBar* MyCentralization;
    TTrackBar* MyInventiveness;
    TTrackBar* MyMercantilism;
    TTrackBar* MyOffensive;
    TTrackBar* OppAristocracy;
    TTrackBar* OppCentralization;
    TTrackBar* OppInventiveness;
    TTrackBar* OppMercantilism;
    TTrackBar* OppOffensive;
    TTrackBar* OppLand;
    TTrackBar* OppQuality;
    TLabel* Label12;
    TLabel* Label13;
    TLabel* Label14;
    TLabel* Label15;
    TLabel* Label16;
    TLabel* Label17;
    TLabel* Label18;
    TLabel* Label19;
    TLabel* Label20;
    TTrackBar* MySerfdom;
    TTrackBar* OppSerfdom;
    TLabel* Label21;
    TBitBtn* BitBtn1;
    TRadioGroup* GraphFunction;
    TRadioGroup* GraphVar;
    TButton* Button5;
    TChart* GraphOut;
    TLineSeries* LineSeries1;
    TLineSeries* Series1;
    TLineSeries* Series2;
    TLineSeries* Series3;
    TEdit* Fortress;
    TLabel* Label22;

    // Event handlers.
    void FormCreate();                 // reads the settings file into the controls
    void FormClose(TCloseAction& action) override;  // writes the settings file
    void Button1Click();               // "Start the battle"
    void Button2Click();               // "Exit Emulator"
    void Button3Click();               // "Calculate Average"
    void Button4Click();               // "Calculate Optimum"
    void BitBtn1Click();               // "Show Graphic"
    void Button5Click();               // "Clear"

    // The input step of every analysis: both armies and the battle settings.
    BattleSetupEntries ReadSetupEntries() const;
    BattleArmies ReadBattleSetup() const;
    // Each side's religion and the sliders that add to its starting morale.
    MoraleEntries ReadMyMorale() const;
    MoraleEntries ReadOppMorale() const;

protected:
    bool event(QEvent* event) override;

private:
    std::unique_ptr<Ui::TForm1> ui_;
    bool framed_ = false;  // sized to the frame the window manager gave
};

// The one main window.
extern TForm1* Form1;

// BattleLog as the memos show it: its bytes decoded as UTF-8, like every other
// text of the program.
QString DecodedLog();
