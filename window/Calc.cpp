#include "window/Calc.h"

#include "ui_Calc.h"
#include "window/SettingsFile.h"
#include "engine/battle.h"
#include "engine/series.h"
#include "engine/settings.h"
#include "window/analysis/atol.h"
#include "window/analysis/curves.h"
#include "window/analysis/search.h"

#include <QFont>
#include <QPalette>

#include <array>
#include <string>

TForm1* Form1 = nullptr;

namespace {

// The outer size of the window, frame included.
constexpr QSize OuterSize(793, 452);

// One line of the settings file: the control and the property it carries.
// The property's type gives the kind of line: a QString property is a text,
// a bool one a flag, an int one a number.
struct SettingsLine {
    QObject* control;
    const char* property;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : TForm(parent), ui_(std::make_unique<Ui::TForm1>()) {
    ui_->setupUi(this);
    resize(OuterSize);

    Button2 = ui_->Button2;
    MyArt = ui_->MyArt;
    MyInf = ui_->MyInf;
    MyCav = ui_->MyCav;
    MyArti = ui_->MyArti;
    OppArt = ui_->OppArt;
    OppCav = ui_->OppCav;
    OppInf = ui_->OppInf;
    Label1 = ui_->Label1;
    Cavalry = ui_->Cavalry;
    Artilery = ui_->Artilery;
    Your = ui_->Your;
    Opponent = ui_->Opponent;
    RadioGroup1 = ui_->RadioGroup1;
    iam = ui_->iam;
    theyare = ui_->theyare;
    Terrain = ui_->Terrain;
    Label5 = ui_->Label5;
    CrossWaterBox = ui_->CrossWaterBox;
    Label6 = ui_->Label6;
    Button1 = ui_->Button1;
    MyLevel = ui_->MyLevel;
    MyCS = ui_->MyCS;
    MyCF = ui_->MyCF;
    OppCF = ui_->OppCF;
    OppCS = ui_->OppCS;
    OppLevel = ui_->OppLevel;
    Label7 = ui_->Label7;
    Label8 = ui_->Label8;
    Label9 = ui_->Label9;
    OutputWindow = ui_->OutputWindow;
    CNum = ui_->CNum;
    Label2 = ui_->Label2;
    Button3 = ui_->Button3;
    OutputWindow2 = ui_->OutputWindow2;
    InfCostE = ui_->InfCostE;
    Label3 = ui_->Label3;
    CavCostE = ui_->CavCostE;
    ArtCostE = ui_->ArtCostE;
    Label4 = ui_->Label4;
    Label10 = ui_->Label10;
    Button4 = ui_->Button4;
    Label11 = ui_->Label11;
    Function = ui_->Function;
    Constant = ui_->Constant;
    OutputWindow3 = ui_->OutputWindow3;
    MyReligion = ui_->MyReligion;
    OppReligion = ui_->OppReligion;
    MyQuality = ui_->MyQuality;
    MyLand = ui_->MyLand;
    MyAristoctacy = ui_->MyAristoctacy;
    MyCentralization = ui_->MyCentralization;
    MyInventiveness = ui_->MyInventiveness;
    MyMercantilism = ui_->MyMercantilism;
    MyOffensive = ui_->MyOffensive;
    OppAristocracy = ui_->OppAristocracy;
    OppCentralization = ui_->OppCentralization;
    OppInventiveness = ui_->OppInventiveness;
    OppMercantilism = ui_->OppMercantilism;
    OppOffensive = ui_->OppOffensive;
    OppLand = ui_->OppLand;
    OppQuality = ui_->OppQuality;
    Label12 = ui_->Label12;
    Label13 = ui_->Label13;
    Label14 = ui_->Label14;
    Label15 = ui_->Label15;
    Label16 = ui_->Label16;
    Label17 = ui_->Label17;
    Label18 = ui_->Label18;
    Label19 = ui_->Label19;
    Label20 = ui_->Label20;
    MySerfdom = ui_->MySerfdom;
    OppSerfdom = ui_->OppSerfdom;
    Label21 = ui_->Label21;
    BitBtn1 = ui_->BitBtn1;
    GraphFunction = ui_->GraphFunction;
    GraphVar = ui_->GraphVar;
    Button5 = ui_->Button5;
    GraphOut = ui_->GraphOut;
    Fortress = ui_->Fortress;
    Label22 = ui_->Label22;

    // The chart's four series, in the order of its series list.
    LineSeries1 = &GraphOut->AddSeries("Line1", clBlue);
    Series1 = &GraphOut->AddSeries("Line2", clRed);
    Series2 = &GraphOut->AddSeries("Line3", clGreen);
    Series3 = &GraphOut->AddSeries("Line4", 4194368);

    // Fonts, which the form description cannot give in pixels: "MS Sans Serif"
    // 11 px for every control, 19 px in black for the headings and the buttons
    // (the button "Clear" in the window-text colour).
    QFont small(QStringLiteral("MS Sans Serif"));
    small.setPixelSize(11);
    setFont(small);
    QFont large(small);
    large.setPixelSize(19);
    for (QWidget* heading : {static_cast<QWidget*>(Your), static_cast<QWidget*>(Opponent),
                             static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label11),
                             static_cast<QWidget*>(Label19), static_cast<QWidget*>(Label20),
                             static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2),
                             static_cast<QWidget*>(Button3), static_cast<QWidget*>(Button4),
                             static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(Button5)}) {
        heading->setFont(large);
        QPalette palette = heading->palette();
        const QColor colour = heading == Button5 ? palette.color(QPalette::WindowText) : QColor(Qt::black);
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::ButtonText, colour);
        heading->setPalette(palette);
    }

    // Each click runs its handler; an Exception escaping it is shown in the
    // error box and the window goes on.
    ConnectClick(Button1, this, &TForm1::Button1Click);
    ConnectClick(Button2, this, &TForm1::Button2Click);
    ConnectClick(Button3, this, &TForm1::Button3Click);
    ConnectClick(Button4, this, &TForm1::Button4Click);
    ConnectClick(BitBtn1, this, &TForm1::BitBtn1Click);
    ConnectClick(Button5, this, &TForm1::Button5Click);

    // The create event: once, after every control holds its form value and
    // before the window is first shown. An Exception is shown and the window
    // opens with the controls as FormCreate left them.
    try {
        FormCreate();
    } catch (const Exception& e) {
        ApplicationShowException(e);
    }
}

TForm1::~TForm1() = default;

// The outer size is the frame's. A window manager frames the window only
// after it is first shown; until its frame is known the window takes the outer
// size as its own, and once it is known the window is sized again, once, so
// that the frame measures the outer size.
bool TForm1::event(QEvent* event) {
    const bool handled = TForm::event(event);
    if (!framed_ && isVisible()) {
        const QSize frame = frameGeometry().size() - size();
        if (!frame.isNull()) {
            framed_ = true;
            resize(OuterSize - frame);
        }
    }
    return handled;
}

namespace {

// The 27 lines of the settings file, in their order.
std::array<SettingsLine, SettingsLineCount> SettingsLines(TForm1& form) {
    return {{
        {form.MyInf, "Text"},           {form.MyCav, "Text"},        {form.MyArti, "Text"},
        {form.MyLevel, "Text"},         {form.OppInf, "Text"},       {form.OppCav, "Text"},
        {form.OppArt, "Text"},          {form.MyLevel, "Text"},      {form.OppLevel, "Text"},
        {form.MyCS, "Text"},            {form.MyCF, "Text"},         {form.OppCS, "Text"},
        {form.OppCF, "Text"},           {form.Terrain, "Text"},      {form.CrossWaterBox, "Checked"},
        {form.theyare, "Checked"},      {form.CNum, "Text"},         {form.MyReligion, "ItemIndex"},
        {form.MyOffensive, "Position"}, {form.MyLand, "Position"},   {form.MyQuality, "Position"},
        {form.MySerfdom, "Position"},   {form.OppReligion, "ItemIndex"}, {form.OppOffensive, "Position"},
        {form.OppLand, "Position"},     {form.OppQuality, "Position"}, {form.OppSerfdom, "Position"},
    }};
}

}  // namespace

// Reads the settings file into the controls. A missing file changes nothing;
// lines that are missing leave their controls at the form values. A flag is
// only ever set, never cleared; numbers are clamped by their controls.
void TForm1::FormCreate() {
    const std::vector<std::string> items = ReadSettingsFile(SettingsFile);
    const auto lines = SettingsLines(*this);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        const SettingsLine& line = lines[i];
        switch (line.control->property(line.property).typeId()) {
        case QMetaType::QString:
            line.control->setProperty(line.property, QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
            break;
        case QMetaType::Bool:
            if (item == "true") {
                line.control->setProperty(line.property, true);
            }
            break;
        default:
            line.control->setProperty(line.property, static_cast<int>(Atol(item)));
            break;
        }
    }
}

// Writes the controls into the settings file. The close goes on whatever
// happens to the file; an old file stays whole when the new one cannot be
// written completely.
void TForm1::FormClose(TCloseAction& /*action*/) {
    std::vector<std::string> texts;
    for (const SettingsLine& line : SettingsLines(*this)) {
        const QVariant value = line.control->property(line.property);
        switch (value.typeId()) {
        case QMetaType::QString:
            texts.push_back(value.toString().toStdString());
            break;
        case QMetaType::Bool:
            texts.push_back(value.toBool() ? "true" : "false");
            break;
        default:
            texts.push_back(std::to_string(value.toInt()));
            break;
        }
    }
    WriteSettingsFile(SettingsFile, texts);
}

void TForm1::Button2Click() {
    CloseForm();
}

namespace {

// One side's religion and the sliders that add to its starting morale.
MoraleEntries ReadMorale(const TRadioGroup* religion, const TTrackBar* offensive, const TTrackBar* land,
                         const TTrackBar* quality, const TTrackBar* serfdom) {
    return MoraleEntries{religion->ItemIndex(), offensive->Position(), land->Position(), quality->Position(),
                         serfdom->Position()};
}

}  // namespace

MoraleEntries TForm1::ReadMyMorale() const {
    return ReadMorale(MyReligion, MyOffensive, MyLand, MyQuality, MySerfdom);
}

MoraleEntries TForm1::ReadOppMorale() const {
    return ReadMorale(OppReligion, OppOffensive, OppLand, OppQuality, OppSerfdom);
}

// Reads every entry that the input step uses, once per click.
BattleSetupEntries TForm1::ReadSetupEntries() const {
    auto text = [](const auto* control) { return control->Text().toStdString(); };
    BattleSetupEntries e;
    e.MyInf = text(MyInf);
    e.MyCav = text(MyCav);
    e.MyArti = text(MyArti);
    e.MyLevel = text(MyLevel);
    e.OppInf = text(OppInf);
    e.OppCav = text(OppCav);
    e.OppArt = text(OppArt);
    e.OppLevel = text(OppLevel);
    e.Fortress = text(Fortress);
    e.MyCS = text(MyCS);
    e.MyCF = text(MyCF);
    e.OppCS = text(OppCS);
    e.OppCF = text(OppCF);
    e.Terrain = text(Terrain);
    e.MyMorale = ReadMyMorale();
    e.OppMorale = ReadOppMorale();
    e.CrossWaterBox = CrossWaterBox->Checked();
    e.iam = iam->Checked();
    return e;
}

BattleArmies TForm1::ReadBattleSetup() const {
    return BuildBattleSetup(ReadSetupEntries());
}

QString DecodedLog() { return QString::fromStdString(BattleLog.Text()); }

// "Start the battle": one battle with its log, the attacker first.
void TForm1::Button1Click() {
    HourGlassFrame frame;
    BattleArmies armies = ReadBattleSetup();
    const bool ownAttacks = iam->Checked();
    FightBattle(ownAttacks ? armies.Own : armies.Opponent, ownAttacks ? armies.Opponent : armies.Own, 1);
    OutputWindow->ReplaceMemoText(DecodedLog());
}

// "Calculate Average": a series with its log, the own army first whoever attacks.
void TForm1::Button3Click() {
    HourGlassFrame frame;
    const BattleArmies armies = ReadBattleSetup();
    SetSeriesLength(CNum->Text().toStdString());
    BattleSeries(armies.Own, armies.Opponent, 1);
    OutputWindow2->ReplaceMemoText(DecodedLog());
}

// "Calculate Optimum": the best mix of the own army at its size.
void TForm1::Button4Click() {
    BeginOptimumLog();
    HourGlassFrame frame;
    const BattleArmies armies = ReadBattleSetup();
    SetCostWeights(InfCostE->Text().toStdString(), CavCostE->Text().toStdString(), ArtCostE->Text().toStdString());
    SetSeriesLength(CNum->Text().toStdString());
    FindOptimumArmy(armies.Own, armies.Opponent);
    OutputWindow3->ReplaceMemoText(DecodedLog());
}

// "Show Graphic": one curve of 61 points into the next series of the chart.
// A refused entry changes nothing; a fault leaves the points drawn so far and
// the turn of the series as it was.
void TForm1::BitBtn1Click() {
    HourGlassFrame frame;
    const BattleArmies armies = ReadBattleSetup();
    // The levels swept take each side's morale entries as they stand.
    const MoraleEntries myMorale = ReadMyMorale();
    const MoraleEntries oppMorale = ReadOppMorale();
    const int variable = GraphVar->ItemIndex();
    const int result = GraphFunction->ItemIndex();
    CheckGraphItems(variable, result);
    SetSeriesLength(CNum->Text().toStdString());
    TLineSeries& series = SeriesAtPosition(*GraphOut, CurveIndex);
    const TColor color = CurveColors[CurveIndex];
    ClearSeries(series);
    ComputeCurve(armies.Own, armies.Opponent, myMorale, oppMorale, variable, result,
                 [&](int, int32_t y) { AppendSeriesValue(series, double(y), QString(), color); });
    CurveIndex = (CurveIndex + 1) % ChartSeriesCount(*GraphOut);
}

// "Clear": empties every series of the chart; the next curve keeps its turn.
void TForm1::Button5Click() {
    for (int i = 0; i < ChartSeriesCount(*GraphOut); ++i)
        ClearSeries(SeriesAtPosition(*GraphOut, i));
}
