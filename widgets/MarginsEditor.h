#pragma once

#include <QWidget>

#include "style/Margins.h"

class QLabel;
class QSpinBox;

/// The editor of margins: left, right, top and bottom, 0 to 99 each, one
/// labelled row each.
///
/// It holds the margins it shows; each box changes only its own side, so a
/// fractional stored margin stays as it is until the user edits that side.
/// SetMargins() never emits Changed(). Children by object name:
/// "MarginLeft", "MarginRight", "MarginTop", "MarginBottom".
class TMarginsEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TMarginsEditor(QWidget* parent = nullptr);

    const TMargins& Margins() const { return FMargins; }
    /// Shows `margins` rounded to whole numbers; no signal.
    void SetMargins(const TMargins& margins);
    /// Re-applies every caption from the current language table.
    void SetLanguage();

signals:
    /// The user changed a side.
    void Changed();

private:
    TMargins FMargins;
    bool FShowing = false;
    QSpinBox *FLeft, *FRight, *FTop, *FBottom;
    QLabel *FLeftCaption, *FRightCaption, *FTopCaption, *FBottomCaption;
};
