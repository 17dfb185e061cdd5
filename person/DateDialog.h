#pragma once

#include <QString>
#include <QWidget>

#include <array>

#include "gedcom/GedComUtils.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

/// The controls of the date dialog: the qualifier list, one set of day,
/// month, year, "B.C." and modifier, and for "Between" a second set after
/// the word "and"; "Save changes" and "Cancel" below the last visible row.
///
/// It reads a stored date text into the controls (Apply) and builds the
/// stored text back from them (DateText); what the dialog edits and where it
/// is written is its owner's business. "B.C." and the modifier only count
/// with a year, so they are enabled only while the set has one.
///
/// Children by object name: "Qualifier"; "Day1", "Month1", "Year1", "BC1",
/// "Modifier1" and the same with 2 for the second set; "SecondSet" (the
/// "and" row and the second set); "SaveDate", "CancelDate".
class TDateDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TDateDialog(QWidget* parent = nullptr);

    /// Captions, qualifier words and month names of the current language
    /// (position 0 of both month lists stays "-").
    void SetLanguage();

    /// Puts a stored date text into the controls: a range or an approximated
    /// or plain date selects its qualifier and fills the sets it has; a
    /// period leaves every control as it was.
    void Apply(const QString& storedText);

    int Qualifier() const;
    void SetQualifier(int qualifier);
    /// The parts a set (0 first, 1 second) shows.
    TDateParts Parts(int set) const;
    void SetParts(int set, const TDateParts& parts);

    /// The stored text of what the controls show. A pending entry in the
    /// year or modifier is committed first.
    QString DateText();

signals:
    void SaveClicked();
    void CancelClicked();
    /// The visible rows changed (the second set came or went).
    void RowsChanged();

private:
    struct TSet
    {
        QLabel *DayCaption, *MonthCaption, *YearCaption, *ModifierCaption;
        QComboBox* Day;
        QComboBox* Month;
        QSpinBox* Year;
        QCheckBox* BC;
        QLineEdit* Modifier;
    };
    TSet MakeSet(QWidget* host, int number);
    void QualifierChanged();
    void YearChanged(TSet& set);

    QComboBox* FQualifier;
    std::array<TSet, 2> FSets;
    QWidget* FSecondSet;
    QLabel* FAnd;
    QPushButton* FSave;
    QPushButton* FCancel;
};
