/*
 * Scales theme and button pictures by the global scaleFactor and runs the file dialogs. Each
 * public dialog function takes one of two paths: the normal one starts from rememberedDir and
 * records the chosen folder, the restricted one starts from a drive root and records nothing. Both
 * paths end in selectedFiles(), whose empty list stands for a cancelled dialog. The restricted
 * path gets its drives from GetDefaultDirs(), so a source set through SetDriveSource() changes the
 * dialog as well.
 */
#include "gui/UiUtilities.h"

#include "ScaleFactor.h"
#include "gui/ModalFileDialog.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

QPixmap scaledByFactor(const QPixmap& picture)
{
    if (picture.isNull())
        return picture;
    return picture.scaled(static_cast<int>(picture.width() * scaleFactor),
                          static_cast<int>(picture.height() * scaleFactor), Qt::KeepAspectRatio,
                          Qt::SmoothTransformation);
}

// The static is created on first use and handed out by reference, so SetDriveSource() and
// GetDefaultDirs() share one object. An empty function means that the system's drives are read.
std::function<QStringList()>& driveSource()
{
    static std::function<QStringList()> source;
    return source;
}

enum class DialogKind { Save, OpenOne, OpenMany };

void setKind(QFileDialog& dialog, DialogKind kind)
{
    dialog.setAcceptMode(kind == DialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet, which saving needs; the two open modes
    // accept existing files only.
    dialog.setFileMode(kind == DialogKind::Save      ? QFileDialog::AnyFile
                       : kind == DialogKind::OpenOne ? QFileDialog::ExistingFile
                                                     : QFileDialog::ExistingFiles);
}

QStringList selectedFiles(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();
    return dialog.selectedFiles();
}

QStringList runDialog(QWidget* parent, const QString& caption, const QString& path, const QString& filter,
                      DialogKind kind)
{
    ModalFileDialog dialog(parent, caption, path, filter);
    setKind(dialog, kind);
    return selectedFiles(dialog);
}

// Qt's own dialog limited to the drives offered in its side bar: the path
// cannot be typed, and there is no way up or to a new folder.
QStringList runRestrictedDialog(QWidget* parent, const QString& caption,
                                const QString& suggestedName, const QString& filter,
                                DialogKind kind)
{
    const QStringList drives = Utilities::GetDefaultDirs(true);
    // With no drive left after the filter, the dialog still needs a start path and falls back to
    // E:/. The roots end with a slash, so a suggested name can be appended directly: "E:/" and
    // "a.txt" give "E:/a.txt".
    const QString start = drives.isEmpty() ? QStringLiteral("E:/") : drives.first();
    ModalFileDialog dialog(parent, caption, kind == DialogKind::Save ? start + suggestedName : start, filter);
    // This has to come before the child search below, because a native dialog has no Qt child
    // widgets to disable or hide.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    setKind(dialog, kind);
    QList<QUrl> sideBar;
    for (const QString& drive : drives)
        sideBar << QUrl::fromLocalFile(drive);
    dialog.setSidebarUrls(sideBar);

    // The names are those Qt gives the controls inside its own dialog. A name that does not match
    // is passed over silently, and that control then stays usable. Disabling fileNameEdit also
    // means that the suggested name of a save cannot be edited by typing.
    for (QWidget* child : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString name = child->objectName();
        if (name == QLatin1String("lookInCombo") || name == QLatin1String("fileNameEdit"))
            child->setEnabled(false);
        else if (name == QLatin1String("toParentButton") || name == QLatin1String("newFolderButton"))
            child->hide();
    }
    return selectedFiles(dialog);
}

void rememberFolderOf(const QString& path)
{
    // An empty path comes from a cancelled dialog and leaves the remembered folder alone.
    // absolutePath() drops the slash before the file name, so it is put back for the later
    // rememberedDir + suggestedName.
    if (!path.isEmpty())
        Utilities::SetDefaultDir(QFileInfo(path).absolutePath() + QLatin1Char('/'));
}

} // namespace

namespace Utilities {

QPixmap ScaledPixmap(const QString& name)
{
    return scaledByFactor(themePixmap(name));
}

void ScaleButtonPixmaps(TLButtonStyle& style)
{
    TLStatePixmaps& images = style.images;
    // The list holds pointers so that the style's own pictures are replaced. Scaling starts from
    // the current picture, so a second call scales again: at a factor of 1.5, 20 px becomes 30 and
    // then 45.
    for (QPixmap* picture : {&images.normal, &images.over, &images.disable, &images.checked,
                             &images.checkedover, &images.checkeddisable})
        *picture = scaledByFactor(*picture);
}

void ScaleButton(TLButton* button)
{
    if (!button)
        return;
    TLButtonStyle style = button->getButtonStyle();
    ScaleButtonPixmaps(style);
    button->setButtonStyle(style);
}

TLButtonStyle PictureButtonStyle(const QPixmap& normal, const QPixmap& hover, const QPixmap& checked)
{
    TLButtonStyle style(TLStatePixmaps(normal, hover, checked, hover, normal, checked));
    style.bgcolors = TLStateColors(Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent,
                                   Qt::transparent);
    return style;
}

QStringList GetDefaultDirs(bool excludeSystem)
{
    QStringList roots;
    if (driveSource()) {
        roots = driveSource()();
    } else {
        for (const QFileInfo& drive : QDir::drives())
            roots << drive.absoluteFilePath();
    }
    QStringList dirs;
    for (const QString& path : qAsConst(roots)) {
        // The comparison is exact, so only these two spellings are dropped; "C:" or "c:/" from a
        // custom source would pass.
        if (excludeSystem && (path == QLatin1String("C:/") || path == QLatin1String("D:/")))
            continue;
        dirs << path;
    }
    return dirs;
}

void SetDriveSource(std::function<QStringList()> source)
{
    driveSource() = std::move(source);
}

QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                        const QString& filter, bool restricted)
{
    // value(0) turns the empty list of a cancelled dialog into an empty string instead of failing
    // on a missing element.
    if (restricted)
        return runRestrictedDialog(parent, caption, suggestedName, filter, DialogKind::Save).value(0);
    const QString path =
        runDialog(parent, caption, rememberedDir + suggestedName, filter, DialogKind::Save).value(0);
    rememberFolderOf(path);
    return path;
}

QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& filter,
                        bool restricted)
{
    if (restricted)
        return runRestrictedDialog(parent, caption, QString(), filter, DialogKind::OpenOne).value(0);
    const QString path = runDialog(parent, caption, rememberedDir, filter, DialogKind::OpenOne).value(0);
    rememberFolderOf(path);
    return path;
}

QStringList GetOpenFileNames(QWidget* parent, const QString& caption, const QString& filter,
                             bool restricted)
{
    if (restricted)
        return runRestrictedDialog(parent, caption, QString(), filter, DialogKind::OpenMany);
    const QStringList paths = runDialog(parent, caption, rememberedDir, filter, DialogKind::OpenMany);
    // The files of one selection share a folder, so the first one is enough.
    rememberFolderOf(paths.value(0));
    return paths;
}

} // namespace Utilities
