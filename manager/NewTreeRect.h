#pragma once

#include <QString>

#include "manager/ManagerStyle.h"
#include "manager/TreeRect.h"

/// The first box of the tree manager, which creates a new tree: the text
/// "Click here to create a new family tree" (word-wrapped) over the
/// new-tree picture. Same sheet as the tree boxes. Emits Clicked().
class TNewTreeRect : public TSheetBox
{
    Q_OBJECT
public:
    explicit TNewTreeRect(QWidget* parent = nullptr);

    void SetHeadText(const QString& text);
    const QString& HeadText() const { return FHead; }
    TNewTreeBoxLayout Layout() const;
    double HeadHeight() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString FHead;
};
