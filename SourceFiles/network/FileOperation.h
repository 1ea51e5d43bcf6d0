#pragma once

#include "tlui/tlbutton.h"
#include "tlui/tlwidget.h"

class FileCabinetWidget;

// The buttons of one file cabinet row and the authority on its file: id,
// address, name, size, sender and the copy on this computer. Download, open,
// open the folder and delete run from here.
class FileOperation : public TLWidget
{
    Q_OBJECT

public:
    FileOperation(QWidget* parent, FileCabinetWidget* cabinet);

    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    // Held: the open and open-location buttons instead of download.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }
    void setMayDelete(bool mayDelete);
    bool mayDelete() const { return m_mayDelete; }
    // notOwn: the file is not the local user's.
    void updateDeleteButton(bool notOwn);

    void setFileId(int id) { m_fileId = id; }
    int fileId() const { return m_fileId; }
    void setUrl(const QString& url) { m_url = url; }
    QString url() const { return m_url; }
    void setFileName(const QString& name) { m_fileName = name; }
    QString fileName() const { return m_fileName; }
    void setLocalPath(const QString& path) { m_localPath = path; }
    QString localPath() const { return m_localPath; }
    void setSize(int size) { m_size = size; }
    int size() const { return m_size; }
    void setSenderId(int id) { m_senderId = id; }
    int senderId() const { return m_senderId; }
    void setDialogOpen(bool open) { m_dialogOpen = open; }
    bool isDialogOpen() const { return m_dialogOpen; }
    void setRemovedWhileOpen(bool removed) { m_removedWhileOpen = removed; }
    bool isRemovedWhileOpen() const { return m_removedWhileOpen; }
    QString downloadFolder() const { return m_downloadFolder; }

    TLButton* downloadButton() const { return m_download; }
    TLButton* deleteButton() const { return m_delete; }
    TLButton* openLocationButton() const { return m_openLocation; }
    TLButton* openButton() const { return m_open; }

public slots:
    void onClickDownloadBtn(bool checked);
    void onClickDeleteBtn(bool checked);
    void onClickOpenBtn(bool checked);
    void onClickOpenLocationBtn(bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the download goes: the download folder under a free name, or the
    // user's choice when that folder cannot be made; empty: nothing to do.
    QString chooseTarget(bool* askedUser);
    void removeFromMeeting();
    // The copy is gone: tell the user and forget it.
    void copyMissing();
    void showCabinet();

    FileCabinetWidget* m_cabinet;
    TLButton* m_download;
    TLButton* m_delete;
    TLButton* m_openLocation;
    TLButton* m_open;
    bool m_checked = false;
    bool m_mayDelete = false;
    int m_fileId = 0;
    QString m_url;
    QString m_fileName;
    QString m_localPath;
    bool m_dialogOpen = false;
    bool m_removedWhileOpen = false;
    int m_size = 0;
    bool m_held = false;
    QString m_downloadFolder;
    int m_senderId = 0;
};
