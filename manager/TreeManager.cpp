/*
 * Runs the tree manager. It lists the data folder's tree files as boxes on a height-for-width grid
 * inside a scroll area, paints the style's background behind them on the viewport, and carries out
 * the options panel's actions. Every option handler acts on SelectedFile, which OptionsButtonClick
 * sets. For the tree the host has open, the handlers work through the host's open database; for
 * any other tree, through the file itself. Slow work runs on TBackgroundJobs between ShowBusy and
 * HideProgress, and imports run through TImportController, whose signals drive the host's progress
 * overlay.
 */
#include "manager/TreeManager.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "widgets/MessageDialog.h"
#include "widgets/ElidedLabel.h"
#include "widgets/PanelEntry.h"
#include "widgets/WhiteLabel.h"
#include "manager/DataFolder.h"
#include "manager/ManagerHost.h"
#include "widgets/SlideOverlay.h"
#include "manager/ManagerStyleFrm.h"
#include "manager/NewTreeRect.h"
#include "manager/TreeFiles.h"
#include "manager/TreeRect.h"
#include "gedcom/ImportThread.h"
#include "imaging/PictureOps.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/Sqlite.h"
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"
#include "threads/BackgroundJobs.h"

namespace {

// Settings key holding the folder of the file last chosen in any of the manager's file dialogs.
const QString InitialDirKey = QStringLiteral("InitialDir");

// Appends a colon to a translated caption, for example "Persons" becomes "Persons:".
QString Colon(TLangKey key)
{
    return Lang(key) + QLatin1Char(':');
}

} // namespace

// ---------------------------------------------------------------------------
// Helpers

QString DialogFilter(const QString& filter)
{
    // The input alternates descriptions and pattern lists, separated by '|'; a dangling last
    // description is skipped. For example, "Jpg (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp" gives "Jpg
    // (*.jpg);;Bitmap (*.bmp)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts.at(i).trimmed();
        // The parenthesised part of the description is dropped and rebuilt from the patterns, so
        // "*.vlra;*.ged" shows as "(*.vlra *.ged)" and the text and the patterns cannot disagree.
        const int paren = text.indexOf(QLatin1Char('('));
        if (paren >= 0)
            text = text.left(paren).trimmed();
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(text, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

// ---------------------------------------------------------------------------
// TTreeGrid

TTreeGrid::TTreeGrid(QWidget* parent)
    : QWidget(parent)
{
    // Height-for-width lets the scroll area give the grid the height its rows need at the
    // viewport's width.
    setObjectName(QStringLiteral("GridLayout1"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TTreeGrid::Append(QWidget* box)
{
    // FBoxes holds the order in which Realign places boxes into cells.
    box->setParent(this);
    FBoxes.append(box);
    box->show();
}

void TTreeGrid::Prepend(QWidget* box)
{
    box->setParent(this);
    // Puts the box into the first cell; the new-tree box comes in this way.
    FBoxes.prepend(box);
    box->show();
}

void TTreeGrid::Remove(QWidget* box)
{
    // Only drops the box from the layout order. It stays a child widget, so callers hide and
    // delete it themselves.
    FBoxes.removeAll(box);
}

TGridMetrics TTreeGrid::Metrics() const
{
    return ComputeGridMetrics(width(), static_cast<int>(FBoxes.size()));
}

int TTreeGrid::heightForWidth(int w) const
{
    // Rounds the fractional grid height up so the last row is never cut.
    return static_cast<int>(std::ceil(ComputeGridMetrics(w, static_cast<int>(FBoxes.size())).Height));
}

QSize TTreeGrid::sizeHint() const
{
    const int w = static_cast<int>(ManagerDesign::CellWidth);
    return {w, heightForWidth(w)};
}

void TTreeGrid::Realign()
{
    // Places box i into cell i of the metrics for the current width, then pins the minimum height
    // so the scroll area can reach the last row.
    const TGridMetrics g = Metrics();
    for (int i = 0; i < FBoxes.size(); ++i)
        FBoxes.at(i)->setGeometry(GridBoxRect(g, i).toRect());
    setMinimumHeight(static_cast<int>(std::ceil(g.Height)));
    updateGeometry();
}

void TTreeGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Only a width change moves boxes between rows; a height change alone, including one caused by
    // setMinimumHeight, leaves the cells where they are.
    if (e->oldSize().width() != e->size().width())
        Realign();
}

// ---------------------------------------------------------------------------
// TTreeManager: creation

TTreeManager::TTreeManager(TManagerHost& host, QScrollArea& scroll)
    : QObject(host.HostWindow())
    , FHost(host)
    , FJobs(new TBackgroundJobs(this))
    , FImports(new TImportController(host, this))
{
    setObjectName(QStringLiteral("TreeManager"));
    FScroll = &scroll;
    // With a resizable widget and no horizontal scroll bar, the grid always has the viewport's
    // width and wraps boxes into rows rather than scrolling sideways.
    FScroll->setWidgetResizable(true);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Deletes whatever widget the scroll area held before the grid takes its place.
    delete FScroll->takeWidget();
    FGrid = new TTreeGrid;
    FScroll->setWidget(FGrid);
    // The background is painted by the viewport, so it stays put while the
    // boxes scroll over it.
    FGrid->setAutoFillBackground(false);
    // The filter paints the background on the viewport; see eventFilter.
    FScroll->viewport()->installEventFilter(this);

    OpenFileDialog = [this](const QString& title, const QString& dir, const QString& filter) {
        return QFileDialog::getOpenFileName(FHost.HostWindow(), title, dir, filter);
    };
    SaveFileDialog = [this](const QString& title, const QString& path, const QString& filter) {
        // The dialog asks before it lets an existing file be chosen; a name
        // typed without extension gets the filter's.
        QFileDialog dialog(FHost.HostWindow(), title, QFileInfo(path).absolutePath(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.selectFile(QFileInfo(path).fileName());
        // The first "*.ext" in the filter becomes the default suffix: "Velmora (*.vlra)" gives
        // "vlra". A "*.*" filter doesn't match \w+, so it sets none.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
        if (m.hasMatch())
            dialog.setDefaultSuffix(m.captured(1));
        // Empty text means the dialog was cancelled.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    InputDialog = [this](const QString& title, const QString& label,
                         const QString& value) -> std::optional<QString> {
        QInputDialog dialog(FHost.HostWindow());
        dialog.setWindowTitle(title);
        dialog.setLabelText(label);
        dialog.setTextValue(value);
        // The buttons speak the program's language, not the platform's.
        dialog.setOkButtonText(Lang(TxtOK));
        dialog.setCancelButtonText(Lang(TxtCancel));
        // nullopt on cancel keeps a cancelled dialog apart from an accepted empty name.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    };

    // The overlay's cancel button routes back to the controller through
    // ImportProgressCancelBtnClick.
    connect(FImports, &TImportController::ShowOverlay, this,
            [this] { FHost.ShowProgress([this] { ImportProgressCancelBtnClick(); }); });
    connect(FImports, &TImportController::ProgressChanged, this,
            [this](int value, int maximum, const QString& text) { FHost.SetProgressPosition(value, maximum, text); });
    connect(FImports, &TImportController::Failed, this, [this] { FHost.HideProgress(); });
    // After a successful import the folder is relisted so the new file gets a box, unless the host
    // is closing.
    connect(FImports, &TImportController::Succeeded, this, [this] {
        FHost.HideProgress();
        if (!FHost.Closing())
            EnumDataDir();
    });
    connect(FImports, &TImportController::Finished, this, &TTreeManager::ImportFinished);
    connect(FImports, &TImportController::Cancelled, this, [this] {
        FHost.HideProgress();
        emit ImportEnded();
    });

    // SetLanguage sets text on the entries BuildOptionsPanel creates, so it must come after it.
    BuildOptionsPanel();
    SetLanguage();
}

TTreeManager::~TTreeManager()
{
    // Nothing may reach this object any more: the controller cancels the
    // running import without a word.
    disconnect(FImports, nullptr, this, nullptr);
    delete FImports;
    FImports = nullptr;
    // The picture and optimise jobs are waited for by their owner, a child.
}

void TTreeManager::BuildOptionsPanel()
{
    // Fills the host's options overlay: a header with the selected tree's photo and name, then one
    // entry per action, top to bottom in the order they are created below.
    QWidget* content = FHost.OptionsOverlay().Content();
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(6);
    auto* header = new QWidget(content);
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(0, 0, 0, 4);
    h->setSpacing(12);
    OptionsPhoto = new QLabel(header);
    OptionsPhoto->setObjectName(QStringLiteral("OptionsPhoto"));
    OptionsPhoto->setFixedSize(36, 36);
    OptionsPhoto->setScaledContents(true);
    h->addWidget(OptionsPhoto);
    auto* name = new TElidedLabel(header);
    MakeWhite(name, 1, true);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // OptionsName is built as a TElidedLabel here, which the casts in OptionsButtonClick and
    // SpeedButton10Click rely on.
    OptionsName = name;
    OptionsName->setObjectName(QStringLiteral("OptionsName"));
    h->addWidget(OptionsName, 1);
    v->addWidget(header);

    auto entry = [content, v](const char* icon, const char* objectName) {
        auto* e = new TPanelEntry(QString::fromLatin1(icon), content);
        e->setObjectName(QString::fromLatin1(objectName));
        v->addWidget(e);
        return e;
    };
    Rectangle55 = entry("tree_open", "Rectangle55");
    Rectangle15 = entry("tree_rename", "Rectangle15");
    SpeedButton10 = entry("tree_duplicate", "SpeedButton10");
    Rectangle28 = entry("tree_picture", "Rectangle28");
    Rectangle26 = entry("tree_export", "Rectangle26");
    Rectangle18 = entry("tree_optimize", "Rectangle18");
    Rectangle34 = entry("tree_delete", "Rectangle34");
    connect(Rectangle55, &QAbstractButton::clicked, this, &TTreeManager::Rectangle55Click);
    connect(Rectangle15, &QAbstractButton::clicked, this, &TTreeManager::Rectangle15Click);
    connect(SpeedButton10, &QAbstractButton::clicked, this, &TTreeManager::SpeedButton10Click);
    connect(Rectangle28, &QAbstractButton::clicked, this, &TTreeManager::Rectangle28Click);
    connect(Rectangle26, &QAbstractButton::clicked, this, &TTreeManager::Rectangle26Click);
    connect(Rectangle18, &QAbstractButton::clicked, this, &TTreeManager::Rectangle18Click);
    connect(Rectangle34, &QAbstractButton::clicked, this, &TTreeManager::Rectangle34Click);
}

void TTreeManager::SetLanguage()
{
    Rectangle55->setText(Lang(TxtOpen));
    Rectangle15->setText(Lang(TxtRename));
    SpeedButton10->setText(Lang(TxtDuplicate));
    Rectangle28->setText(Lang(TxtPicture));
    Rectangle26->setText(Lang(TxtExport));
    Rectangle18->setText(Lang(TxtOptimize));
    Rectangle34->setText(Lang(TxtDelete));
    // The new-tree box exists only while CreateNewTreeRect has made it and FreeNewTreeRect hasn't
    // removed it.
    if (FNewTreeRect)
        FNewTreeRect->SetHeadText(Lang(TxtClickToCreateTree));
    // Boxes follow the language too, so no box keeps the captions of the
    // language it was listed in.
    for (TTreeRect* box : TreeRects()) {
        box->SetPersonCaption(Colon(TxtPersons));
        box->SetSizeCaption(Colon(TxtSize));
        box->SetOptionsCaption(Lang(TxtOptions));
        box->UpdateLabelSize();
    }
}

// ---------------------------------------------------------------------------
// Style and background

void TTreeManager::AttachStyleForm(TManagerStyleForm* form)
{
    // Drops the previous form's Applied connection, so only the attached form restyles the boxes;
    // a null form just detaches.
    if (FStyleForm)
        disconnect(FStyleForm, nullptr, this, nullptr);
    FStyleForm = form;
    if (form)
        connect(form, &TManagerStyleForm::Applied, this, &TTreeManager::ApplyStyle);
}

const TManagerStyle& TTreeManager::Style() const
{
    // While a form is attached, its controls are the source. Without a form, the stored style is
    // loaded once and cached in FStoredStyle.
    if (FStyleForm)
        return FStyleForm->CurrentStyle();
    if (!FStoredStyle)
        FStoredStyle = LoadManagerStyle(FHost.Settings());
    return *FStoredStyle;
}

void TTreeManager::ApplyBackground()
{
    // Keeps a copy of the fill that eventFilter paints from, then repaints the viewport.
    FBackground = Style().Background;
    FScroll->viewport()->update();
}

void TTreeManager::ApplyStyle()
{
    const TManagerStyle& style = Style();
    ApplyBackground();
    if (FNewTreeRect)
        FNewTreeRect->ApplyStyle(style);
    for (TTreeRect* box : TreeRects())
        box->ApplyStyle(style);
    // Re-places the boxes once each has taken the new look.
    FGrid->Realign();
}

bool TTreeManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FScroll->viewport()) {
        if (event->type() == QEvent::Paint) {
            QWidget* vp = FScroll->viewport();
            QPainter p(vp);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // A light grey ground goes down first, so transparent parts of the fill show grey.
            p.fillRect(vp->rect(), QColor::fromRgba(0xFFDCDCDC));
            PaintFill(p, FBackground, QRectF(vp->rect()));
        } else if (event->type() == QEvent::Resize) {
            // A gradient or stretched picture follows the viewport's size.
            FScroll->viewport()->update();
        }
    }
    // The event still reaches the viewport; the filter never consumes it.
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Listing

void TTreeManager::FirstShow()
{
    // The new-tree box is made before listing, unless the ShowCreateNew setting is false.
    ApplyBackground();
    if (FHost.Settings().GetBoolean(QStringLiteral("ShowCreateNew"), true))
        CreateNewTreeRect();
    EnumDataDir();
}

QList<TTreeRect*> TTreeManager::TreeRects() const
{
    QList<TTreeRect*> list;
    // The grid also holds the new-tree box, which the cast leaves out.
    for (QWidget* w : FGrid->Boxes())
        if (auto* box = qobject_cast<TTreeRect*>(w))
            list << box;
    return list;
}

TTreeRect* TTreeManager::FindTreeRect(const QString& fileName) const
{
    for (QWidget* w : FGrid->Boxes())
        if (auto* box = qobject_cast<TTreeRect*>(w); box && box->FileName == fileName)
            return box;
    return nullptr;
}

bool TTreeManager::IsCurrent(const QString& fileName) const
{
    // True only for the host's current file while its database is open. An empty current name
    // matches nothing, not even an empty fileName.
    return !FHost.CurrentTreeFile().isEmpty() && fileName == FHost.CurrentTreeFile() && FHost.DataBase().IsOpen();
}

void TTreeManager::EnumDataDir()
{
    const QString dataDir = TreeUtils::DataDir();
    if (dataDir.isEmpty())
        return;
    // Boxes already shown are keyed by file name so DataFolder::List can tell refreshes from
    // additions. The current file is passed only while its database is open.
    QHash<QString, TTreeRect*> listed;
    for (TTreeRect* box : TreeRects())
        listed.insert(box->FileName, box);
    const QString current = FHost.DataBase().IsOpen() ? FHost.CurrentTreeFile() : QString();
    const QList<DataFolder::TEntry> entries =
        DataFolder::List(dataDir, FHost.Settings().SettingsFile(), QSet<QString>(listed.keyBegin(), listed.keyEnd()), current);

    // A file that cannot be set aside is reported once the others are listed.
    QString renameError;
    for (const DataFolder::TEntry& e : entries) {
        // An entry's error is thrown at once, leaving the later entries unhandled and skipping
        // Realign and Listed.
        if (e.Error)
            std::rethrow_exception(e.Error);
        switch (e.Action) {
        case DataFolder::TAction::Refresh:
            RefreshTreeRect(listed.value(e.Name), e);
            break;
        case DataFolder::TAction::Add:
            AddTreeRect(e);
            break;
        case DataFolder::TAction::SetAside:
            // SetAside returns empty on success. Only the first non-empty message is kept, and the
            // loop goes on with the other entries.
            if (const QString error = TreeFiles::SetAside(e.Path); renameError.isEmpty())
                renameError = error;
            break;
        // Nothing is done with this entry in this pass.
        case DataFolder::TAction::Later:
            break;
        }
    }
    FGrid->Realign();
    emit Listed();
    if (!renameError.isEmpty())
        throw std::runtime_error(renameError.toStdString());
}

void TTreeManager::AddTreeRect(const DataFolder::TEntry& entry)
{
    // A missing count shows as 0.
    int count = entry.PersonCount.value_or(0);
    QString treeName = entry.TreeName;
    QImage photo = entry.Photo;
    // For the open tree, the count, name and photo come from its open database rather than from
    // the entry.
    if (entry.Current) {
        TTreeDataBase& db = FHost.DataBase();
        count = db.GetPersonCount();
        treeName = db.GetSettingString(QStringLiteral("TreeName"), QString());
        photo = db.GetSettingBitmap(QStringLiteral("TreePhoto"), QImage());
    }
    auto* box = new TTreeRect(FGrid);
    box->SetStyle(Style());
    box->SetPersonCaption(Colon(TxtPersons));
    box->SetSizeCaption(Colon(TxtSize));
    box->SetOptionsCaption(Lang(TxtOptions));
    box->UpdateLabelSize();
    box->FileName = entry.Name;
    box->setObjectName(entry.Name);
    box->SetHeadText(treeName);
    // A tree without its own photo shows the built-in tree picture.
    box->SetPhoto(photo.isNull() ? ManagerTreePicture() : photo);
    box->SetPersonText(QString::number(count));
    box->SetSizeText(TreeUtils::SizeText(entry.Size));
    // The handlers read box->FileName at click time, so they follow the box's current file name.
    connect(box, &TTreeRect::Clicked, this, [this, box] { OpenListedTree(box->FileName); });
    connect(box->OptionsButton(), &QAbstractButton::clicked, this, [this, box] { OptionsButtonClick(box); });
    FGrid->Append(box);
}

void TTreeManager::RefreshTreeRect(TTreeRect* box, const DataFolder::TEntry& entry)
{
    // The open tree's count is read from its database. A closed file without a count keeps the
    // text it already shows.
    if (entry.Current)
        box->SetPersonText(QString::number(FHost.DataBase().GetPersonCount()));
    else if (entry.PersonCount)
        box->SetPersonText(QString::number(*entry.PersonCount));
    box->SetSizeText(TreeUtils::SizeText(entry.Size));
}

void TTreeManager::CreateNewTreeRect()
{
    // At most one new-tree box exists at a time.
    if (FNewTreeRect)
        return;
    auto* box = new TNewTreeRect(FGrid);
    box->SetStyle(Style());
    box->SetHeadText(Lang(TxtClickToCreateTree));
    connect(box, &TNewTreeRect::Clicked, this, &TTreeManager::NewTreeClick);
    FNewTreeRect = box;
    FGrid->Prepend(box);
    FGrid->Realign();
}

TNewTreeRect* TTreeManager::NewTreeRect() const
{
    return FNewTreeRect;
}

void TTreeManager::FreeNewTreeRect()
{
    if (!FNewTreeRect)
        return;
    // The box leaves the grid's order before Realign, is hidden at once, and is deleted later from
    // the event loop.
    FGrid->Remove(FNewTreeRect);
    FNewTreeRect->hide();
    FNewTreeRect->deleteLater();
    FNewTreeRect = nullptr;
    FGrid->Realign();
}

void TTreeManager::VertScrollBox1Resized()
{
    FGrid->Realign();
}

// ---------------------------------------------------------------------------
// Options panel

void TTreeManager::OptionsButtonClick(TTreeRect* box)
{
    // Every option handler below acts on SelectedFile, and it stays set after the panel closes.
    SelectedFile = box->FileName;
    static_cast<TElidedLabel*>(OptionsName)->SetFullText(box->HeadText());
    OptionsPhoto->setPixmap(QPixmap::fromImage(box->Photo()));
    FHost.OptionsOverlay().Open();
}

void TTreeManager::CloseIfCurrent(const QString& fileName)
{
    // Compares names only; closing is left to the host.
    if (!fileName.isEmpty() && fileName == FHost.CurrentTreeFile())
        FHost.CloseTree();
}

QString TTreeManager::InitialDir()
{
    // The documents folder is used until a dialog has stored a folder.
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return FHost.Settings().GetString(InitialDirKey, fallback);
}

void TTreeManager::StoreInitialDir(const QString& chosenFile)
{
    // Stores the folder of the chosen file, not the file itself.
    FHost.Settings().SetString(InitialDirKey, QFileInfo(chosenFile).absolutePath());
}

void TTreeManager::Rectangle55Click()
{
    FHost.OptionsOverlay().HideNow();
    // Opens nothing if the selected file no longer has a box.
    if (TTreeRect* box = FindTreeRect(SelectedFile))
        OpenListedTree(box->FileName);
}

void TTreeManager::OpenListedTree(const QString& fileName)
{
    // The open tree skips the check. Any other file is refused when
    // TreeUtils::ForeignSchemaObjects reports objects in it.
    if (!IsCurrent(fileName)) {
        QStringList foreign;
        try {
            foreign = TreeUtils::ForeignSchemaObjects(QDir(TreeUtils::DataDir()).filePath(fileName));
        } catch (const EDatabaseError&) {
            // Unreadable or busy now: the store's own open says why.
        }
        if (!foreign.isEmpty()) {
            ShowErrorDialog(Lang(TxtTreeFileRefused), FHost.HostWindow());
            return;
        }
    }
    FHost.OpenTree(fileName);
}

void TTreeManager::Rectangle15Click()
{
    FHost.OptionsOverlay().Close();
    // QPointer becomes null if the box is deleted while the modal input dialog runs. The name is
    // still written; only the box update is skipped.
    QPointer<TTreeRect> box = FindTreeRect(SelectedFile);
    if (!box)
        return;
    const QString file = box->FileName;
    const std::optional<QString> value = InputDialog(Rectangle15->text(), Colon(TxtName), box->HeadText());
    if (!value)
        return;
    // A closed tree's name is written into its file. For the open tree, the host shows the name
    // and its open database stores it.
    if (!IsCurrent(file)) {
        TreeUtils::WriteTreeName(QDir(TreeUtils::DataDir()).filePath(file), *value);
    } else {
        FHost.ShowTreeName(*value);
        FHost.DataBase().SetSettingString(QStringLiteral("TreeName"), *value);
    }
    if (box)
        box->SetHeadText(*value);
}

void TTreeManager::SpeedButton10Click()
{
    FHost.OptionsOverlay().Close();
    const QString file = SelectedFile;
    // If the selected tree is the open one, it is closed before its file is copied.
    CloseIfCurrent(file);
    const QString source = QDir(TreeUtils::DataDir()).filePath(file);
    const QString target = QDir(TreeUtils::DataDir()).filePath(TreeUtils::NewTreeFileName());
    // The copy is named after the panel's full, unelided name: "Smith" gives "Smith (" +
    // Lang(TxtCopy) + ")".
    const QString name = static_cast<TElidedLabel*>(OptionsName)->FullText();
    TreeFiles::Duplicate(source, target, name + QStringLiteral(" (") + Lang(TxtCopy) + QLatin1Char(')'));
    // Relists so the new file gets a box. An exception from Duplicate propagates before this
    // point.
    EnumDataDir();
}

void TTreeManager::Rectangle28Click()
{
    FHost.OptionsOverlay().Close();
    const QString path = OpenFileDialog(
        Rectangle28->text(), InitialDir(),
        DialogFilter(QStringLiteral("All (*.*)|*.*|Jpeg (*.jpeg)|*.jpeg|Jpg (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp")));
    if (path.isEmpty())
        return;
    StoreInitialDir(path);
    QImage bitmap;
    try {
        // Any load failure shows the same not-supported message.
        bitmap = PictureOps::LoadPicture(path, Lang(TxtFileNotSupported));
    } catch (const PictureOps::EPictureError&) {
        ShowErrorDialog(Lang(TxtFileNotSupported), FHost.HostWindow());
        return;
    }
    ChangePhotoFinish(bitmap);
}

void TTreeManager::ChangePhotoFinish(const QImage& bitmap)
{
    // The file and image are captured by value, because SelectedFile may change while the job
    // runs.
    const QString file = SelectedFile;
    const QImage copy = bitmap;
    const int delay = PictureDelayMs;
    FHost.ShowBusy();
    FJobs->Run(
        [copy, delay] {
            // Pauses on the worker thread first; a negative delay counts as zero.
            QThread::msleep(static_cast<unsigned long>(std::max(0, delay)));
            return PictureOps::MakeTreePicture(copy);
        },
        [this, file](const QImage& small) {
            FHost.HideProgress();
            // For the open tree, the picture goes through the host and its database; for a closed
            // tree, it is written into the file directly.
            if (!IsCurrent(file)) {
                TreeUtils::WriteTreePhoto(QDir(TreeUtils::DataDir()).filePath(file), small);
            } else {
                FHost.ShowTreePhoto(small);
                FHost.DataBase().SetSettingBitmap(QStringLiteral("TreePhoto"), small);
            }
            // The box is looked up again when the job ends, since it may be gone by then.
            if (TTreeRect* box = FindTreeRect(file))
                box->SetPhoto(small);
            emit PictureChanged();
        },
        [this](const QString& error) {
            FHost.HideProgress();
            ShowErrorDialog(error, FHost.HostWindow());
        });
}

void TTreeManager::Rectangle26Click()
{
    FHost.OptionsOverlay().Close();
    const QString file = SelectedFile;
    // With no file selected, nothing is exported.
    if (file.isEmpty())
        return;
    const QString source = QDir(TreeUtils::DataDir()).filePath(file);
    const QString treeName = IsCurrent(file) ? FHost.DataBase().GetSettingString(QStringLiteral("TreeName"), QString())
                                             : TreeUtils::ReadTreeName(source);
    const QString proposed = TreeFiles::ExportFileName(treeName);
    // The proposed path is the export name inside the last used folder.
    const QString dest = SaveFileDialog(Rectangle26->text(), QDir(InitialDir()).filePath(proposed),
                                        DialogFilter(QStringLiteral("Velmora (*.vlra)|*.vlra")));
    if (dest.isEmpty())
        return;
    StoreInitialDir(dest);
    // If the tree is the open one, it is closed before its file is copied.
    CloseIfCurrent(file);
    // The dialog has asked before an existing file is replaced.
    TreeFiles::ReplaceCopy(source, dest);
}

void TTreeManager::Rectangle18Click()
{
    FHost.OptionsOverlay().Close();
    const QString file = SelectedFile;
    if (file.isEmpty())
        return;
    CloseIfCurrent(file);
    const QString path = QDir(TreeUtils::DataDir()).filePath(file);
    FHost.ShowBusy();
    // Compaction runs on a worker thread. Success relists, since the file size changes. Optimized
    // is emitted after success and failure alike.
    FJobs->Run([path] { TreeUtils::CompactTreeFile(path); },
               [this] {
                   FHost.HideProgress();
                   EnumDataDir();
                   emit Optimized();
               },
               [this](const QString& error) {
                   FHost.HideProgress();
                   ShowErrorDialog(error, FHost.HostWindow());
                   emit Optimized();
               });
}

void TTreeManager::Rectangle34Click()
{
    // The file is captured before the modal confirmation runs.
    const QString file = SelectedFile;
    if (ConfirmDialog(Lang(TxtConfirmDeleteTree), FHost.HostWindow())) {
        CloseIfCurrent(file);
        const QString path = QDir(TreeUtils::DataDir()).filePath(file);
        try {
            // If removal fails, the panel is closed and the error propagates; the box stays.
            TreeFiles::Remove(path);
        } catch (const std::runtime_error&) {
            FHost.OptionsOverlay().Close();
            throw;
        }
        // The box leaves the grid order and is deleted later from the event loop.
        if (TTreeRect* box = FindTreeRect(file)) {
            FGrid->Remove(box);
            box->hide();
            box->deleteLater();
        }
        FGrid->Realign();
    }
    // Reached whether or not the deletion was confirmed.
    FHost.OptionsOverlay().Close();
}

// ---------------------------------------------------------------------------
// New tree and import

void TTreeManager::NewTreeClick()
{
    FHost.OptionsOverlay().HideNow();
    FHost.HideManagerMenu();
    // Opens a file under a new name, then relists so it gets a box.
    FHost.OpenTree(TreeUtils::NewTreeFileName());
    EnumDataDir();
}

void TTreeManager::ImportTreeClick()
{
    FHost.OptionsOverlay().HideNow();
    FHost.HideManagerMenu();
    const QString path =
        OpenFileDialog(Lang(TxtImportFamilyTree), InitialDir(),
                       DialogFilter(QStringLiteral("Velmora (*.vlra;*.ged)|*.vlra;*.ged|Velmora (*.vlra)|*.vlra|"
                                                   "GedCom File (*.ged)|*.ged|All (*.*)|*.*")));
    if (path.isEmpty())
        return;
    StoreInitialDir(path);
    // The pause is read from ImportFinalPauseMs at each start.
    FImports->FinalPauseMs = ImportFinalPauseMs;
    FImports->Start(path, true);
}

bool TTreeManager::ImportRunning() const
{
    return FImports->Running();
}

void TTreeManager::InstanceFiles(const QString& path)
{
    // The controller may hold the path for later (see HandOverHeldFile); this check comes before
    // all the others.
    if (FImports->HoldWhileLoading(path))
        return;
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    if (!file.exists()) {
        ShowErrorDialog(Lang(TxtFileNotFound) + QStringLiteral("\n\n") + QDir::toNativeSeparators(path), FHost.HostWindow());
        return;
    }
    // While an import runs, the path is dropped without a message.
    if (ImportRunning())
        return;
    FImports->FinalPauseMs = ImportFinalPauseMs;
    FImports->Start(file.absoluteFilePath(), false);
}

void TTreeManager::HandOverHeldFile()
{
    // A held path goes through InstanceFiles' checks again; an empty path means none was held.
    if (const QString held = FImports->TakeHeld(); !held.isEmpty())
        InstanceFiles(held);
}

void TTreeManager::ImportFinished(bool notSupported, const QString& summary)
{
    // ImportEnded is emitted whether the file was refused, summarised or finished without a
    // summary.
    if (notSupported) {
        FHost.HideProgress();
        ShowErrorDialog(Lang(TxtFileNotSupported), FHost.HostWindow());
    } else if (!summary.isEmpty()) {
        ShowMessageDialog(summary, FHost.HostWindow(), QStringLiteral("ImportSummaryDialog"));
    }
    emit ImportEnded();
}

void TTreeManager::ImportProgressCancelBtnClick()
{
    // The controller decides how the running import stops; its Cancelled signal hides the overlay.
    FImports->Cancel();
}
