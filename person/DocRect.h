#pragma once

#include <QIcon>
#include <QString>

#include "widgets/RoundTile.h"

class QCheckBox;
class QLabel;

/// The icon of the program's set for a document type: "doc_" and the type
/// for the fourteen known types (zip, jpg, jpeg, html, png, txt, pdf, xls,
/// doc, exe, xml, avi, mp4, mp3; compared in lower case), else "doc_file".
QString DocTypeIconName(const QString& type);

/// The document grid for a page width and a number of tiles: columns =
/// trunc((width - 1) / 300), cell width = (width - 1) / columns, or the full
/// width in one column when that is 0; cells 84 high.
struct TDocGridGeometry
{
    int Columns = 1;
    double CellWidth = 0;
    int Height = 0; ///< 84 × ceil(tiles / columns)
};
TDocGridGeometry DocGridGeometry(int width, int tiles);

/// One tile of the document grid: in selection mode a check box on the left,
/// the type icon (64 wide), the description (bold, word-wrapped) over the
/// size text, and a small edit button on the right.
///
/// A click (or Enter, Space) toggles the check box while it is shown and
/// emits ClickAction otherwise; the edit button emits EditButtonClick. The
/// tile is named after the description for screen readers, its size text
/// is the description of that name.
class TDocRect : public TRoundTile
{
    Q_OBJECT
public:
    static constexpr int CellHeight = 84;
    static constexpr int CellMinWidth = 300;
    static constexpr int IconWidth = 64;
    static constexpr int ButtonWidth = 20;
    /// Room around the tile inside its cell.
    static constexpr int Margin = 5;

    TDocRect(int docID, QWidget* parent = nullptr);

    int DocID() const { return FDocID; }
    /// Shows a document: its description, its size text and the icon of its type.
    void SetContent(const QString& description, const QString& sizeText, const QString& type);
    QString Description() const;
    QString SizeText() const;
    QString IconName() const { return FIconName; }

    /// Shows or hides the check box; hiding it also unchecks it.
    void SetCheckBoxVisible(bool visible);
    bool CheckBoxVisible() const;
    bool Checked() const;
    void SetChecked(bool checked);

    /// The edit button's hint ("Edit description").
    void SetEditHint(const QString& hint);

signals:
    /// A click outside selection mode.
    void ClickAction(TDocRect* tile, int docID);
    void EditButtonClick(TDocRect* tile, int docID);

private:
    int FDocID;
    QString FIconName;
    QCheckBox* FCheckBox = nullptr;
    QWidget* FSymbol = nullptr;
    QLabel* FName = nullptr;
    QLabel* FSize = nullptr;
    TRoundIconButton* FEdit = nullptr;
};
