#pragma once

#include <QScrollArea>

#include "widgets/PaneArrangement.h"

class QPushButton;

/// The scrolled content of a style window: the pane of the settings pages
/// and the preview's pane, placed by the window's rule whenever the area is
/// resized (ArrangePanes). Children by object name: "SettingsPane",
/// "PreviewPane"; the area itself is "ContentScroll".
class TStylePanes : public QScrollArea
{
    Q_OBJECT
public:
    TStylePanes(const TPaneRule& rule, QWidget* parent);

    QWidget* Pages() const { return FPages; }
    QWidget* Preview() const { return FPreview; }
    /// Places both panes for the area's size now (also done on every resize).
    void Arrange();

signals:
    /// The panes were placed anew.
    void Arranged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPaneRule FRule;
    QWidget* FPages;
    QWidget* FPreview;
};

/// A settings page that scrolls when the window is too small for it.
QWidget* ScrollingPage(QWidget* page);

/// The bottom bar of a style window: "Reset" at the left, "Cancel" and
/// "Apply" (the default button) at the right. Named "ButtonBar",
/// "ResetBtn", "CancelBtn", "ApplyBtn"; the captions are the caller's.
QWidget* NewStyleButtonBar(QWidget* parent, QPushButton*& reset, QPushButton*& cancel, QPushButton*& apply);
