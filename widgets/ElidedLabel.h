#pragma once

#include <QLabel>
#include <QString>

/// A label that cuts its text with an ellipsis when it is too long; the
/// whole text is its tool tip. With word wrap on, the text is wrapped at
/// word boundaries and cut after the last line that fits the label's height.
class TElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget* parent = nullptr);
    /// Shows `text`, cut to the label's width.
    void SetFullText(const QString& text);
    const QString& FullText() const { return FText; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Update();
    QString FText;
};
