#pragma once

#include <QString>
#include <QWidget>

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
