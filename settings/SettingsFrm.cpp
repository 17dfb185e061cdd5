/*
 * Builds the settings window as a scrolling column of titled sections over a TAppSettings store,
 * and ties each control to one stored value. The constructor runs Build (controls and layouts),
 * SetLanguage (every text), LoadValues (stored values, then handlers), and only then sizes and
 * places the window. AddSection registers each title and help label in FTexts, and SetLanguage
 * fills them from there, so it can run again after a language change. Each change handler writes
 * its setting at once; the full-screen and new-tree handlers also emit a signal. An event filter
 * on the content widget re-runs the drop-down's width rule on every resize, and closing stores the
 * window placement.
 */
#include "settings/SettingsFrm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "widgets/AppIcon.h"
#include "widgets/FormPlacement.h"
#include "widgets/NumberBox.h"

namespace {

// Used both as the window's object name and as the key under which the placement is stored and
// restored.
const QString FormName = QStringLiteral("SettingsForm");
// The starting size, given before RestoreFormPlacement runs so that a stored placement can replace
// it.
constexpr int ClientWidth = 464;
constexpr int ClientHeight = 531;

// The caption form of a language text: the looked-up text with a colon appended.
QString WithColon(TLangKey key)
{
    return Lang(key) + QLatin1Char(':');
}

/// The drop-down index of a stored language number: 2-4 are German,
/// French and Spanish, anything else English.
int LanguageIndex(int number)
{
    // Pairs with ComboBox1Change, which stores index + 1. For example, a stored 3 selects index 2,
    // the third entry, while a stored 0 or 9 falls back to index 0.
    return number >= LangGerman && number <= LangSpanish ? number - 1 : 0;
}

} // namespace

TSettingsForm::TSettingsForm(TAppSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , FSettings(settings)
{
    setObjectName(FormName);
    setWindowIcon(LogoIcon());
    // Build must come first, because SetLanguage and LoadValues reach every control through the
    // pointers it sets.
    Build();
    SetLanguage();
    LoadValues();
    resize(ClientWidth, ClientHeight);
    // Called after resize, so that a stored placement wins over the default size.
    RestoreFormPlacement(*this, FSettings, FormName);
}

// ---------------------------------------------------------------------------
// Building

QWidget* TSettingsForm::AddSection(int titleKey, int helpKey)
{
    // Relies on Build having given Rectangle3 its QVBoxLayout before the first section is added.
    auto* column = static_cast<QVBoxLayout*>(Rectangle3->layout());
    auto* title = new QLabel(Rectangle3);
    title->setObjectName(QStringLiteral("Title%1").arg(titleKey));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    title->setFont(bold);
    title->setWordWrap(true);
    // The label stays empty here; its text comes from SetLanguage through the key stored beside
    // it.
    FTexts << std::pair<QLabel*, int>{title, titleKey};
    column->addWidget(title);

    // The caller fills this row; the language and check sections use it as a QHBoxLayout.
    auto* row = new QWidget(Rectangle3);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 0);
    h->setSpacing(10);
    column->addWidget(row);

    // The language section passes -1 and so gets no help label.
    if (helpKey >= 0) {
        auto* help = new QLabel(Rectangle3);
        help->setObjectName(QStringLiteral("Help%1").arg(helpKey));
        help->setWordWrap(true);
        help->setForegroundRole(QPalette::PlaceholderText);
        help->setContentsMargins(0, 4, 0, 0);
        FTexts << std::pair<QLabel*, int>{help, helpKey};
        column->addWidget(help);
    }

    // The thin line between this section and the one before.
    if (column->count() > 3) {
        auto* line = new QFrame(Rectangle3);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        column->insertSpacing(column->indexOf(title), 8);
        column->insertWidget(column->indexOf(title), line);
        column->insertSpacing(column->indexOf(title), 8);
    }
    return row;
}

void TSettingsForm::Build()
{
    // Holds the scroll area, which takes all spare height (stretch 1), and the bottom bar.
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("ContentScroll"));
    FScroll->setFrameShape(QFrame::NoFrame);
    // With a resizable widget and no horizontal bar, Rectangle3 always has the viewport's width,
    // so the word-wrapped titles and help texts wrap to it instead of scrolling sideways.
    FScroll->setWidgetResizable(true);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Rectangle3 = new QWidget;
    Rectangle3->setObjectName(QStringLiteral("Rectangle3"));
    auto* column = new QVBoxLayout(Rectangle3);
    column->setContentsMargins(16, 14, 16, 8);
    column->setSpacing(0);
    FScroll->setWidget(Rectangle3);
    // Routes Rectangle3's resize events to eventFilter, which applies the drop-down's width rule.
    Rectangle3->installEventFilter(this);
    v->addWidget(FScroll, 1);

    // 1. Language: the four names are each language's own, never translated.
    FLanguageRow = AddSection(TxtUserInterfaceLanguage, -1);
    FCurrentLanguageLabel = new QLabel(FLanguageRow);
    FCurrentLanguageLabel->setObjectName(QStringLiteral("CurrentLanguageLabel"));
    ComboBox1 = new QComboBox(FLanguageRow);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Entry i holds language number LangEnglish + i. LanguageIndex and ComboBox1Change assume that
    // this equals i + 1.
    for (int number = LangEnglish; number <= LangSpanish; ++number)
        ComboBox1->addItem(LanguageDisplayName(number));
    FCurrentLanguageLabel->setBuddy(ComboBox1);
    FLanguageRow->layout()->addWidget(FCurrentLanguageLabel);
    FLanguageRow->layout()->addWidget(ComboBox1);

    // 2.-4. The three switches.
    auto checkSection = [this](int title, int help, const char* name) {
        QWidget* row = AddSection(title, help);
        auto* box = new QCheckBox(row);
        box->setObjectName(QLatin1String(name));
        // Stretch factor 1 lets the check box and its text take the row's whole width.
        static_cast<QHBoxLayout*>(row->layout())->addWidget(box, 1);
        return box;
    };
    FullScreenCheckBox = checkSection(TxtFullScreenMode, TxtFullScreenHelp, "FullScreenCheckBox");
    OptionsMenuCheckBox = checkSection(TxtActionMenu, TxtActionMenuHelp, "OptionsMenuCheckBox");
    ShowCreateNewCheckBox = checkSection(TxtCreateNewOption, TxtShowCreateNewHelp, "ShowCreateNewCheckBox");

    // 5.-6. A caption (a text, or the generation limit's switch) and a
    // whole-number box beside it.
    auto numberSection = [](QWidget* row, QWidget* caption, int min, int max, const char* name) {
        // Box ranges: the photo edge runs from 50 to 5000 and the generation limit from 1 to 5000.
        QSpinBox* box = NewNumberBox(min, max, row);
        box->setObjectName(QLatin1String(name));
        box->setMinimumWidth(90);
        auto* layout = static_cast<QHBoxLayout*>(row->layout());
        layout->addWidget(caption);
        layout->addWidget(box);
        // The trailing stretch keeps the caption and box together at the left of the row.
        layout->addStretch(1);
        return box;
    };
    QWidget* photoRow = AddSection(TxtReducePhotoSize, TxtReducePhotoSizeHelp);
    FMaximumSizeLabel = new QLabel(photoRow);
    FMaximumSizeLabel->setObjectName(QStringLiteral("MaximumSizeLabel"));
    NumberBox1 = numberSection(photoRow, FMaximumSizeLabel, 50, 5000, "NumberBox1");
    FMaximumSizeLabel->setBuddy(NumberBox1);
    QWidget* limitRow = AddSection(TxtLimitGenerationsTitle, TxtLimitGenerationsHelp);
    CheckBox1 = new QCheckBox(limitRow);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    NumberBox2 = numberSection(limitRow, CheckBox1, 1, 5000, "NumberBox2");
    // Pushes the sections to the top when they are shorter than the viewport.
    column->addStretch(1);

    // The bottom bar with "Close".
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("BottomBar"));
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(10, 8, 10, 8);
    h->addStretch(1);
    CloseBtn = new QPushButton(bar);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setFixedSize(120, 30);
    h->addWidget(CloseBtn);
    v->addWidget(bar);
    connect(CloseBtn, &QPushButton::clicked, this, &TSettingsForm::CloseBtnClick);

    // Top to bottom, as the controls are read.
    setTabOrder(ComboBox1, FullScreenCheckBox);
    setTabOrder(FullScreenCheckBox, OptionsMenuCheckBox);
    setTabOrder(OptionsMenuCheckBox, ShowCreateNewCheckBox);
    setTabOrder(ShowCreateNewCheckBox, NumberBox1);
    setTabOrder(NumberBox1, CheckBox1);
    setTabOrder(CheckBox1, NumberBox2);
    setTabOrder(NumberBox2, CloseBtn);
}

void TSettingsForm::LoadValues()
{
    // Each handler is bound right after its control got its stored value,
    // so that showing the values stores nothing.
    ComboBox1->setCurrentIndex(LanguageIndex(FSettings.GetInteger(QStringLiteral("Language"), SystemLanguage())));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TSettingsForm::ComboBox1Change);

    OptionsMenuCheckBox->setChecked(FSettings.GetBoolean(QStringLiteral("OptionsMenu"), true));
    connect(OptionsMenuCheckBox, &QCheckBox::toggled, this, &TSettingsForm::OptionsMenuCheckBoxChange);
    FullScreenCheckBox->setChecked(FSettings.GetBoolean(QStringLiteral("FullScreen"), false));
    connect(FullScreenCheckBox, &QCheckBox::toggled, this, &TSettingsForm::FullScreenCheckBoxChange);
    ShowCreateNewCheckBox->setChecked(FSettings.GetBoolean(QStringLiteral("ShowCreateNew"), true));
    connect(ShowCreateNewCheckBox, &QCheckBox::toggled, this, &TSettingsForm::ShowCreateNewCheckBoxChange);
    CheckBox1->setChecked(FSettings.GetBoolean(QStringLiteral("LimitGenerations"), false));
    connect(CheckBox1, &QCheckBox::toggled, this, &TSettingsForm::CheckBox1Change);

    NumberBox1->setValue(
        RoundedValue(FSettings.GetSingle(QStringLiteral("ReduceSize"), static_cast<float>(SettingDefaults::ReduceSize))));
    connect(NumberBox1, &QSpinBox::valueChanged, this, &TSettingsForm::NumberBox1Change);
    NumberBox2->setValue(RoundedValue(
        FSettings.GetSingle(QStringLiteral("MaxGenerations"), static_cast<float>(SettingDefaults::MaxGenerations))));
    connect(NumberBox2, &QSpinBox::valueChanged, this, &TSettingsForm::NumberBox2Change);
}

// ---------------------------------------------------------------------------
// Texts

void TSettingsForm::SetLanguage()
{
    setWindowTitle(Lang(TxtSettings));
    CloseBtn->setText(Lang(TxtClose));
    // Refills every section title and help label registered by AddSection, in the current
    // language.
    for (const auto& [label, key] : FTexts)
        label->setText(Lang(static_cast<TLangKey>(key)));
    FCurrentLanguageLabel->setText(WithColon(TxtCurrentLanguage));
    FullScreenCheckBox->setText(Lang(TxtEnableFullScreenMode));
    OptionsMenuCheckBox->setText(Lang(TxtShowMenu));
    ShowCreateNewCheckBox->setText(Lang(TxtShowOption));
    FMaximumSizeLabel->setText(WithColon(TxtMaximumSize));
    CheckBox1->setText(WithColon(TxtLimitTo));
    // As wide as its text and a margin for the box, never narrower than the
    // style needs for box and text.
    CheckBox1->setFixedWidth(std::max(CheckBox1->fontMetrics().horizontalAdvance(CheckBox1->text()) + 30,
                                      CheckBox1->sizeHint().width()));

    // Screen readers name each control after its caption.
    ComboBox1->setAccessibleName(Lang(TxtCurrentLanguage));
    FullScreenCheckBox->setAccessibleName(Lang(TxtEnableFullScreenMode));
    OptionsMenuCheckBox->setAccessibleName(Lang(TxtShowMenu));
    ShowCreateNewCheckBox->setAccessibleName(Lang(TxtShowOption));
    NumberBox1->setAccessibleName(Lang(TxtMaximumSize));
    CheckBox1->setAccessibleName(Lang(TxtLimitTo));
    NumberBox2->setAccessibleName(Lang(TxtLimitGenerationsTitle));
    CloseBtn->setAccessibleName(Lang(TxtClose));
}

// ---------------------------------------------------------------------------
// Handlers

void TSettingsForm::ComboBox1Change()
{
    const int index = ComboBox1->currentIndex();
    // Guards against -1, the index of an empty drop-down, and anything past the four entries. For
    // example, index 1 stores 2 and selects language 2.
    if (index < 0 || index > 3)
        return;
    const int number = index + 1;
    FSettings.SetInteger(QStringLiteral("Language"), number);
    SelectLanguage(number);
}

void TSettingsForm::FullScreenCheckBoxChange()
{
    const bool on = FullScreenCheckBox->isChecked();
    // Storing happens before the signal, so a receiver that reads the setting already sees the new
    // value.
    FSettings.SetBoolean(QStringLiteral("FullScreen"), on);
    emit FullScreenChanged(on);
}

void TSettingsForm::OptionsMenuCheckBoxChange()
{
    // The tree view reads the setting at each click on a person.
    FSettings.SetBoolean(QStringLiteral("OptionsMenu"), OptionsMenuCheckBox->isChecked());
}

void TSettingsForm::ShowCreateNewCheckBoxChange()
{
    const bool on = ShowCreateNewCheckBox->isChecked();
    FSettings.SetBoolean(QStringLiteral("ShowCreateNew"), on);
    emit ShowCreateNewChanged(on);
}

void TSettingsForm::NumberBox1Change()
{
    // A whole number is written as a decimal, for example 1200 becomes 1200.0, and is read back
    // through GetSingle by other readers.
    FSettings.SetSingle(QStringLiteral("ReduceSize"), static_cast<float>(NumberBox1->value()));
}

void TSettingsForm::CheckBox1Change()
{
    FSettings.SetBoolean(QStringLiteral("LimitGenerations"), CheckBox1->isChecked());
}

void TSettingsForm::NumberBox2Change()
{
    FSettings.SetSingle(QStringLiteral("MaxGenerations"), static_cast<float>(NumberBox2->value()));
}

void TSettingsForm::CloseBtnClick()
{
    // close() passes through closeEvent, so this path also stores the placement.
    close();
}

void TSettingsForm::Rectangle3Resize()
{
    // The row holds the label and the drop-down, plus a stretch as a third item while the content
    // is wide. For example, at width 500 the drop-down is fixed at 164 and one stretch is
    // appended. At width 300 the fixed width is undone, the drop-down stretches, and the stretch
    // item is taken out and freed. The count checks keep the method idempotent across repeated
    // resizes.
    auto* row = static_cast<QHBoxLayout*>(FLanguageRow->layout());
    if (Rectangle3->width() > WideContent) {
        ComboBox1->setFixedWidth(ComboWidth);
        row->setStretchFactor(ComboBox1, 0);
        row->setAlignment(ComboBox1, Qt::AlignLeft);
        if (row->count() == 2)
            row->addStretch(1);
    } else {
        // setFixedWidth set both the minimum and the maximum, so both are reset here.
        ComboBox1->setMinimumWidth(0);
        ComboBox1->setMaximumWidth(QWIDGETSIZE_MAX);
        row->setAlignment(ComboBox1, Qt::Alignment());
        row->setStretchFactor(ComboBox1, 1);
        if (row->count() == 3)
            delete row->takeAt(2);
    }
}

// ---------------------------------------------------------------------------
// Window events

void TSettingsForm::closeEvent(QCloseEvent* e)
{
    // Runs for the Close button, Escape and the window manager's close alike.
    StoreFormPlacement(*this, FSettings, FormName);
    e->accept();
}

void TSettingsForm::keyPressEvent(QKeyEvent* e)
{
    // Escape with any modifier, and every other key, goes to the base handler.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TSettingsForm::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed; it continues to the base filter and so reaches Rectangle3 as
    // usual.
    if (watched == Rectangle3 && event->type() == QEvent::Resize)
        Rectangle3Resize();
    return QWidget::eventFilter(watched, event);
}
