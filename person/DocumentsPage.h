#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "store/TreeDataBase.h"

class QScrollArea;
class TAppSettings;
class TDocRect;
class TMediaToolbar;
class TTreeEdits;
enum class TMediaAction;

/// The "Documents" page of the person editor: the toolbar with its
/// drop-down, and the grid of document tiles of the person; adding files,
/// opening a document with the system's application, saving the selected
/// ones into a folder, deleting them and editing a description.
///
/// Every write is a document edit of `edits` (undoable); the page follows
/// the edits' notifier, so an undo shows here too. Descriptions and types
/// may come from anyone's tree file: files are written only under safe names
/// (DocumentFiles), for opening only into the user's private folder, and a
/// document that could run a program is never opened ("Save to..." is
/// offered instead). Main thread only.
///
/// Children by object name: "MediaToolbar" with its buttons, "DocumentGrid"
/// (the scroll area) holding "DocRect<ID>" tiles.
class TDocumentsPage : public QWidget
{
    Q_OBJECT
public:
    /// `edits` and `settings` outlive the page.
    TDocumentsPage(TTreeEdits& edits, TAppSettings& settings, QWidget* parent = nullptr);
    ~TDocumentsPage() override;

    /// Shows the documents of person `ID`: selection off, drop-down closed.
    void LoadID(int ID);
    int PersonID() const { return FPersonID; }
    /// The editor switched pages: the drop-down closed, the grid laid out again.
    void PageChanged();
    void SetLanguage();

    /// "Add document" after the file dialog: stores each file in order; a
    /// file that cannot be read or stored gets its message, the others go on.
    void AddFiles(const QStringList& files);
    /// Opens document `ID` as a click on its tile outside selection mode does.
    void OpenDocument(int ID);
    /// Asks for a new description of document `ID` and stores it.
    void EditDescription(int ID);
    /// Writes documents into the chosen folder under their safe names; an
    /// existing file is left untouched and that document skipped. Returns
    /// the files written.
    QStringList SaveDocumentsTo(const QString& folder, const QList<int>& IDs);

    /// The documents in grid order.
    QList<int> DocumentIDs() const;
    TDocRect* Tile(int ID) const;
    TMediaToolbar* Toolbar() const { return FToolbar; }

    /// The dialogs and the system's opener; tests replace them. An empty
    /// answer of a file or folder dialog, or no text, is a cancel.
    std::function<QStringList()> ChooseFiles;
    std::function<QString()> ChooseFolder;
    std::function<std::optional<QString>(const QString& current)> AskDescription;
    /// Hands a written file to the system's application for its type.
    std::function<void(const QString& path)> Opener;
    /// Where the private folder for opened documents is made; the system's
    /// temporary folder unless a test points it elsewhere.
    QString TempRoot;

    /// The drop-down's animation in milliseconds; tests set 0.
    void SetAnimationMs(int ms);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Triggered(TMediaAction action);
    void RelayoutGrid();
    void AddDocTile(int ID);
    void ShowTileContent(TDocRect* tile);
    void RemoveTile(int ID);
    void ClearTiles();
    QList<int> CheckedIDs() const;
    QByteArray Content(int ID);

    void AddDocumentClicked();
    void SaveToClicked();
    void DeleteConfirmed();
    /// "Save to..." for these documents: the folder dialog, then the writing.
    void SaveWithDialog(const QList<int>& IDs);

    // the one write of each kind
    int EditAddDocument(const QString& type, const QString& description, const QByteArray& content);
    void EditDeleteDocuments(const QList<int>& IDs);
    void EditDocumentDescription(int ID, const QString& description);

    // the notifier's news about documents
    void DocumentsAdded(const TIDList& IDs);
    void DocumentsRemoved(const TIDList& IDs);
    void DocumentChanged(int ID);

    TTreeEdits& FEdits;
    TTreeDataBase& FDb;
    TAppSettings& FSettings;
    int FPersonID = 0;

    TMediaToolbar* FToolbar = nullptr;
    QScrollArea* FGridScroll = nullptr;
    QWidget* FGrid = nullptr;
    QList<TDocRect*> FDocumentList;
};
