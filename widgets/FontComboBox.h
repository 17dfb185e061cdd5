#pragma once

#include <QComboBox>

/// The font list of the style windows: "Default" followed by the installed
/// font families, each item drawn in its own font.
class TFontComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TFontComboBox(QWidget* parent = nullptr);
    /// Selects `family` when listed, otherwise item 0 ("Default"). No signal.
    void SetFamily(const QString& family);
    /// The selected family; empty for "Default".
    QString Family() const;

signals:
    /// The user chose another item.
    void FamilyChanged(const QString& family);
};
