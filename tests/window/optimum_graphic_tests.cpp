#include "tests/window/window_fixture.h"
