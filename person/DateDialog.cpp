/*
 * Builds the date editor: a qualifier list and two identical sets of date controls, where the
 * second set and its "and" label sit in a container that is shown only for the between qualifier.
 * Apply reads stored text with ReadQualifiedDate and fills the sets through SetParts. DateText
 * commits pending entries and hands the qualifier and both sets' parts to BuildDateText. The list
 * positions are the values themselves: the qualifier index is the qualifier, and the day and month
 * indexes are the numbers, with 0 shown as "-". YearChanged keeps B.C. and the modifier enabled
 * only while the set's year is above 0, and QualifierChanged emits RowsChanged only when the
 * second set appears or disappears.
 */
#include "person/DateDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "settings/LangUtils.h"

namespace {

// Top of the year spin box range. SetParts also clamps incoming years to it.
constexpr int MaxYear = 1'000'000'000;

// Label text: the word in the current language followed by a colon.
QString Caption(TLangKey key)
{
    return Lang(key) + QLatin1Char(':');
}

} // namespace

TDateDialog::TDateDialog(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DateDialog"));
    // The dialog lies on the dark overlay panel.
    setStyleSheet(QStringLiteral("QLabel, QCheckBox { color: #EDEDED; } QCheckBox:disabled { color: #80868B; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);

    auto* top = new QWidget(this);
    // MakeSet takes the host's layout as a QGridLayout, so each host must have a grid before
    // MakeSet is called.
    auto* topGrid = new QGridLayout(top);
    topGrid->setContentsMargins(0, 0, 0, 0);
    FQualifier = new QComboBox(top);
    FQualifier->setObjectName(QStringLiteral("Qualifier"));
    FQualifier->addItems(DateQualifierWords());
    // The qualifier fills row 0 across both columns, so the first set's rows are appended after
    // it.
    topGrid->addWidget(FQualifier, 0, 0, 1, 2);
    FSets[0] = MakeSet(top, 1);
    column->addWidget(top);

    FSecondSet = new QWidget(this);
    FSecondSet->setObjectName(QStringLiteral("SecondSet"));
    auto* secondColumn = new QVBoxLayout(FSecondSet);
    secondColumn->setContentsMargins(0, 0, 0, 0);
    FAnd = new QLabel(FSecondSet);
    FAnd->setAlignment(Qt::AlignCenter);
    secondColumn->addWidget(FAnd);
    auto* second = new QWidget(FSecondSet);
    // The second host also gets a grid, again because MakeSet expects one.
    second->setLayout(new QGridLayout);
    second->layout()->setContentsMargins(0, 0, 0, 0);
    secondColumn->addWidget(second);
    FSets[1] = MakeSet(second, 2);
    column->addWidget(FSecondSet);

    auto* buttons = new QHBoxLayout;
    FSave = new QPushButton(this);
    FSave->setObjectName(QStringLiteral("SaveDate"));
    FSave->setDefault(true);
    FCancel = new QPushButton(this);
    FCancel->setObjectName(QStringLiteral("CancelDate"));
    buttons->addWidget(FSave);
    buttons->addWidget(FCancel);
    column->addLayout(buttons);

    connect(FQualifier, &QComboBox::currentIndexChanged, this, &TDateDialog::QualifierChanged);
    connect(FSave, &QPushButton::clicked, this, &TDateDialog::SaveClicked);
    connect(FCancel, &QPushButton::clicked, this, &TDateDialog::CancelClicked);
    // Each lambda holds a reference to an element of the FSets member, which lives as long as the
    // dialog. The direct call sets the starting enabled state while the year is still 0.
    for (TSet& set : FSets) {
        connect(set.Year, &QSpinBox::valueChanged, this, [this, &set] { YearChanged(set); });
        YearChanged(set);
    }
    // The month items were added with empty texts, and SetLanguage fills them in.
    SetLanguage();
    // No index-change signal comes at construction, so the second set's visibility is matched to
    // the starting qualifier here.
    QualifierChanged();
}

TDateDialog::TSet TDateDialog::MakeSet(QWidget* host, int number)
{
    auto* grid = static_cast<QGridLayout*>(host->layout());
    // The set's four rows start after whatever rows the host grid already holds.
    const int first = grid->rowCount();
    const QString n = QString::number(number);
    TSet set{};
    set.DayCaption = new QLabel(host);
    set.MonthCaption = new QLabel(host);
    set.YearCaption = new QLabel(host);
    set.ModifierCaption = new QLabel(host);
    set.Day = new QComboBox(host);
    set.Day->setObjectName(QStringLiteral("Day") + n);
    // With "-" at position 0, a day's index equals its number, and Parts reads the index directly,
    // 0 meaning no day.
    set.Day->addItem(QStringLiteral("-"));
    for (int d = 1; d <= 31; ++d)
        set.Day->addItem(QString::number(d));
    set.Month = new QComboBox(host);
    set.Month->setObjectName(QStringLiteral("Month") + n);
    set.Month->addItem(QStringLiteral("-"));
    for (int m = 1; m <= 12; ++m)
        set.Month->addItem(QString());
    set.Year = new QSpinBox(host);
    set.Year->setObjectName(QStringLiteral("Year") + n);
    set.Year->setRange(0, MaxYear);
    // Without separators, large years are shown and typed as plain digits.
    set.Year->setGroupSeparatorShown(false);
    set.BC = new QCheckBox(QStringLiteral("B.C."), host);
    set.BC->setObjectName(QStringLiteral("BC") + n);
    set.BC->setAccessibleName(QStringLiteral("B.C."));
    set.Modifier = new QLineEdit(host);
    set.Modifier->setObjectName(QStringLiteral("Modifier") + n);
    // The stored form keeps a modifier of exactly two digits (1699/00);
    // anything else would not read back.
    set.Modifier->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), set.Modifier));
    // The validator still accepts 0 to 2 digits. Parts drops any modifier that is not exactly two
    // digits long.
    set.Modifier->setInputMethodHints(Qt::ImhDigitsOnly);
    set.DayCaption->setBuddy(set.Day);
    set.MonthCaption->setBuddy(set.Month);
    set.YearCaption->setBuddy(set.Year);
    set.ModifierCaption->setBuddy(set.Modifier);

    grid->addWidget(set.DayCaption, first, 0);
    grid->addWidget(set.Day, first, 1);
    grid->addWidget(set.MonthCaption, first + 1, 0);
    grid->addWidget(set.Month, first + 1, 1);
    grid->addWidget(set.YearCaption, first + 2, 0);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(set.Year, 1);
    yearRow->addWidget(set.BC);
    grid->addLayout(yearRow, first + 2, 1);
    grid->addWidget(set.ModifierCaption, first + 3, 0);
    grid->addWidget(set.Modifier, first + 3, 1);
    // The field column takes any extra width, and the caption column keeps its natural size.
    grid->setColumnStretch(1, 1);
    return set;
}

void TDateDialog::SetLanguage()
{
    FQualifier->setAccessibleName(Lang(TxtDate));
    // Item positions are the qualifier numbers, so only texts are replaced and the current
    // selection is kept.
    for (int q = 0; q < DateQualifierCount; ++q)
        FQualifier->setItemText(q, DateQualifierWord(q));
    for (TSet& set : FSets) {
        set.DayCaption->setText(Caption(TxtDay));
        set.MonthCaption->setText(Caption(TxtMonth));
        set.YearCaption->setText(Caption(TxtYear));
        set.ModifierCaption->setText(Caption(TxtModifier));
        set.Day->setAccessibleName(Lang(TxtDay));
        set.Month->setAccessibleName(Lang(TxtMonth));
        set.Year->setAccessibleName(Lang(TxtYear));
        set.Modifier->setAccessibleName(Lang(TxtModifier));
        // Position 0 is reset to "-" on every language change, next to the translated month names.
        set.Month->setItemText(0, QStringLiteral("-"));
        for (int m = 1; m <= 12; ++m)
            set.Month->setItemText(m, LongMonthName(m));
    }
    FAnd->setText(Lang(TxtAnd));
    FSave->setText(Lang(TxtSaveChanges));
    FCancel->setText(Lang(TxtCancel));
}

void TDateDialog::Apply(const QString& storedText)
{
    const TQualifiedDate read = ReadQualifiedDate(storedText);
    // A negative qualifier leaves every control unchanged.
    if (read.Qualifier < 0)
        return;
    // A set that the stored text does not have keeps the values it showed before.
    if (read.HasFirst)
        SetParts(0, read.First);
    if (read.HasSecond)
        SetParts(1, read.Second);
    // The qualifier is set after the parts, and SetQualifier always refreshes the second set's
    // visibility.
    SetQualifier(read.Qualifier);
}

int TDateDialog::Qualifier() const
{
    return FQualifier->currentIndex();
}

void TDateDialog::SetQualifier(int qualifier)
{
    FQualifier->setCurrentIndex(qualifier);
    // The change signal does not come when the position stays; the rows
    // must follow anyway (the dialog is shown again on every open).
    QualifierChanged();
}

TDateParts TDateDialog::Parts(int set) const
{
    // `set` must be 0 or 1, the two elements of FSets.
    const TSet& s = FSets[static_cast<size_t>(set)];
    TDateParts parts;
    parts.Day = s.Day->currentIndex();
    parts.Month = s.Month->currentIndex();
    parts.Year = s.Year->value();
    // B.C. and the modifier count only with a year above 0, matching their disabled state. With
    // year 0 and B.C. checked, YearBC is false.
    parts.YearBC = parts.Year > 0 && s.BC->isChecked();
    const QString modifier = s.Modifier->text();
    // A modifier of "5" is dropped, while "00" is kept when a year is set.
    parts.YearModifier = parts.Year > 0 && modifier.size() == 2 ? modifier : QString();
    return parts;
}

void TDateDialog::SetParts(int set, const TDateParts& parts)
{
    TSet& s = FSets[static_cast<size_t>(set)];
    // Indexes are clamped to the list ranges, so a month of 15 selects 12 and a negative day
    // selects "-".
    s.Day->setCurrentIndex(std::clamp(parts.Day, 0, 31));
    s.Month->setCurrentIndex(std::clamp(parts.Month, 0, 12));
    // The year is clamped as a double before conversion: negative values become 0, and anything
    // above MaxYear becomes MaxYear.
    s.Year->setValue(static_cast<int>(std::clamp(parts.Year, 0.0, static_cast<double>(MaxYear))));
    s.BC->setChecked(parts.YearBC);
    s.Modifier->setText(parts.YearModifier);
    // setValue emits no signal when the value stays the same, so the enabled state is refreshed
    // explicitly.
    YearChanged(s);
}

QString TDateDialog::DateText()
{
    // A year typed but not yet taken by the spin box counts.
    FQualifier->setFocus(Qt::OtherFocusReason);
    for (TSet& s : FSets)
        s.Year->interpretText();
    return BuildDateText(Qualifier(), Parts(0), Parts(1));
}

void TDateDialog::QualifierChanged()
{
    const bool between = Qualifier() == dqBetween;
    // isVisibleTo reports the container's own hidden state even while the dialog is not on screen,
    // so the check works before the dialog is shown.
    if (FSecondSet->isVisibleTo(this) != between) {
        FSecondSet->setVisible(between);
        emit RowsChanged();
    }
}

void TDateDialog::YearChanged(TSet& set)
{
    // Year 0 means no year, so B.C. and the modifier are disabled with it.
    const bool hasYear = set.Year->value() > 0;
    set.BC->setEnabled(hasYear);
    set.Modifier->setEnabled(hasYear);
}
