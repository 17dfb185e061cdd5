#pragma once

#include <QWidget>

#include "style/Margins.h"

class QLabel;
class QSpinBox;

/// The editor of margins: left, right, top and bottom, 0 to 99 each, one
/// labelled row each; for a picture column also its padding, 0 to 99.
///
/// It holds the margins it shows; each box changes only its own side, so a
/// fractional stored margin stays as it is until the user edits that side.
/// SetMargins() never emits Changed(). Children by object name:
/// "MarginLeft", "MarginRight", "MarginTop", "MarginBottom", "Padding".
class TMarginsEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TMarginsEditor(QWidget* parent = nullptr);
    /// `withPadding`: a fifth row for the padding.
    TMarginsEditor(bool withPadding, QWidget* parent);

    const TMargins& Margins() const { return FMargins; }
    /// Shows `margins` rounded to whole numbers; no signal.
    void SetMargins(const TMargins& margins);
    /// The padding (0 without its row).
    float Padding() const { return FPadding; }
    /// Shows `padding` rounded to a whole number; no signal.
    void SetPadding(float padding);
    /// Re-applies every caption from the current language table.
    void SetLanguage();

signals:
    /// The user changed a side.
    void Changed();

private:
    void AddRow(QSpinBox*& box, QLabel*& caption, const char* name, float* value);

    TMargins FMargins;
    float FPadding = 0;
    bool FShowing = false;
    QSpinBox *FLeft, *FRight, *FTop, *FBottom;
    QSpinBox* FPaddingBox = nullptr;
    QLabel *FLeftCaption, *FRightCaption, *FTopCaption, *FBottomCaption;
    QLabel* FPaddingCaption = nullptr;
};
