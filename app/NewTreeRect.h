#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include "app/ManagerStyle.h"

/// The first box of the tree manager, which creates a new tree: the text
/// "Click here to create a new family tree" (word-wrapped) over the
/// new-tree picture. Same sheet as the tree boxes. Emits Clicked().
class TNewTreeRect : public QWidget
{
    Q_OBJECT
public:
    explicit TNewTreeRect(QWidget* parent = nullptr);

    void SetStyle(const TManagerStyle& style);
    void ApplyStyle(const TManagerStyle& style);
    void SetHeadText(const QString& text);
    const QString& HeadText() const { return FHead; }
    const TManagerStyle& Look() const { return FLook; }
    float CornerRadius() const { return FRadius; }
    TNewTreeBoxLayout Layout() const;
    double HeadHeight() const;

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    TManagerStyle FLook;
    float FRadius = 0;
    QString FHead;
    QPixmap FSheetCache;
    bool FPressed = false;
};
