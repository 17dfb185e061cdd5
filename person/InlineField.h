#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

/// One text field of the person page: a label in display state, an edit
/// field in editing state, and one button that toggles between them (its
/// icon an edit pen, or a tick while editing). Enter in the edit field and a
/// click on the label toggle too. Leaving editing state any other way
/// (Discard) drops the typed text.
///
/// Children, by object name: "Label", "Edit", "Button".
class TInlineField : public QWidget
{
    Q_OBJECT
public:
    /// Longest text the field takes, in characters.
    static constexpr int MaxLength = 255;

    explicit TInlineField(QWidget* parent = nullptr);

    /// The shown text (not the one being typed).
    QString Text() const;
    /// Shows `text` in display state (ends editing without confirming).
    void SetText(const QString& text);
    bool Editing() const { return FEditing; }
    /// Display → editing, or editing → display with Confirmed emitted.
    void Toggle();
    /// Back to display state without confirming.
    void Discard();
    /// The name screen readers and tool tips give the button and edit field
    /// (the field's caption without its colon).
    void SetCaption(const QString& caption);

signals:
    /// The user confirmed `text` (already limited to MaxLength).
    void Confirmed(const QString& text);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowEditing(bool editing);

    QLabel* FLabel;
    QLineEdit* FEdit;
    QToolButton* FButton;
    bool FEditing = false;
};

/// A date row of the person page: the display text of a stored date and an
/// edit button; the button and a click on the text both emit Clicked (the
/// owner opens the date dialog). Children: "Label", "Button".
class TDateField : public QWidget
{
    Q_OBJECT
public:
    explicit TDateField(QWidget* parent = nullptr);
    QString Text() const;
    void SetText(const QString& text);
    void SetCaption(const QString& caption);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* FLabel;
    QToolButton* FButton;
};

/// The relationship row's field: the relationship's name in bold over an
/// underline and an edit button. The label or the button opens the list
/// (its drop-down shown) and, the second time, confirms the entry chosen;
/// picking an entry in the drop-down confirms it too. Escape, with the
/// drop-down closed, leaves the list without a change. Children by object
/// name: "RelationshipLabel2", "RelationshipComboBox",
/// "RelationshipSpeedButton".
class TRelationshipField : public QWidget
{
    Q_OBJECT
public:
    explicit TRelationshipField(QWidget* parent = nullptr);
    /// Shows relationship `value` (0 to 3) in display state.
    void SetValue(int value);
    int Value() const { return FValue; }
    bool Editing() const { return FEditing; }
    /// Label shown → list shown (drop-down open, focused); list shown →
    /// label shown and Chosen(list position).
    void Toggle();
    /// Back to the label without choosing.
    void Discard();
    /// The entry names and the accessible names.
    void SetLanguage();
    QComboBox* ComboBox() const { return FCombo; }

signals:
    void Chosen(int value);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowEditing(bool editing);
    QLabel* FLabel;
    QComboBox* FCombo;
    QToolButton* FButton;
    int FValue = 0;
    bool FEditing = false;
};
