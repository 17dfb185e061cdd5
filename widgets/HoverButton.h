#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>

/// A frame button with an icon that repaints itself as the pointer enters
/// and leaves it: no focus, hand cursor. Emits Left() when the pointer leaves.
/// It shows only an icon, so its tool tip (the hint) is also its accessible
/// name, unless a caller names it otherwise.
class THoverButton : public QAbstractButton
{
    Q_OBJECT
public:
    /// `iconName` from the program's icon set, drawn in `glyph`.
    THoverButton(const QString& iconName, const QColor& glyph, QWidget* parent);
    bool Hovered() const { return FHovered; }

signals:
    void Left();

protected:
    bool event(QEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

    const QIcon FIcon;

private:
    bool FHovered = false;
    QString FNameFromHint;  ///< the accessible name last taken from the tool tip
};
