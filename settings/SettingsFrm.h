#pragma once

#include <QList>
#include <QWidget>

#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class TAppSettings;

/// The settings window ("Settings"): the user-interface language, full
/// screen, the action menu, the new-tree box of the tree manager, the photo
/// size and the generation limit, in six sections with a help text each.
///
/// The values are read once, at creation, with the change handlers unbound,
/// so that building the window stores nothing. From then on each control
/// writes its setting the moment it changes. What the change means for the
/// other windows is announced by signal (wired in the program's Wiring), the
/// window itself reaches no other window. Store errors (EDatabaseError)
/// propagate to the global handler. Created once at start; main thread only.
class TSettingsForm : public QWidget
{
    Q_OBJECT
public:
    /// Builds the window over `settings` (which outlives it), loads the
    /// values and restores the "SettingsForm" placement.
    explicit TSettingsForm(TAppSettings& settings, QWidget* parent = nullptr);

    /// Re-applies every text of the window from the current language table.
    void SetLanguage();

    // Change handlers; each stores its setting.
    /// Stores "Language" (index + 1) and makes it the current language,
    /// which the language notifier announces to whoever re-texts the
    /// windows; an index outside 0-3 does nothing.
    void ComboBox1Change();
    void FullScreenCheckBoxChange();
    void OptionsMenuCheckBoxChange();
    void ShowCreateNewCheckBoxChange();
    void NumberBox1Change();
    void CheckBox1Change();
    void NumberBox2Change();
    void CloseBtnClick();
    /// The drop-down's width rule for the content's current width: 164 at
    /// the left of its row when the content is wider than 400, else the
    /// whole row beside its caption.
    void Rectangle3Resize();

    /// Content wider than this keeps the drop-down at its own width.
    static constexpr int WideContent = 400;
    static constexpr int ComboWidth = 164;

signals:
    /// "Enable full screen mode" changed (stored).
    void FullScreenChanged(bool on);
    /// "Show option" changed (stored): the tree manager's new-tree box
    /// comes or goes.
    void ShowCreateNewChanged(bool on);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void LoadValues();
    /// A section: a thin line when sections come before it, its title, the
    /// row of controls and the help text (none when `help` is negative).
    QWidget* AddSection(int titleKey, int helpKey);

    TAppSettings& FSettings;
    QScrollArea* FScroll = nullptr;
    QWidget* Rectangle3 = nullptr;  ///< the scrolling content
    QLabel* FCurrentLanguageLabel = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QWidget* FLanguageRow = nullptr;
    QCheckBox* FullScreenCheckBox = nullptr;
    QCheckBox* OptionsMenuCheckBox = nullptr;
    QCheckBox* ShowCreateNewCheckBox = nullptr;
    QLabel* FMaximumSizeLabel = nullptr;
    QSpinBox* NumberBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QSpinBox* NumberBox2 = nullptr;
    QPushButton* CloseBtn = nullptr;
    /// Section titles and help texts with their language keys.
    QList<std::pair<QLabel*, int>> FTexts;
};
