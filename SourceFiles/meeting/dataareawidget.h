#pragma once

#include <QWidget>

// The shared data area: whiteboard tabs, web and media sharing.
class dataareawidget : public QWidget
{
    Q_OBJECT

public:
    explicit dataareawidget(QWidget* parent);

    bool isFullScreen() const { return m_fullScreen; }
    void fullScreenClicked(bool full);
    void showUrl(const QString& url);
    QString shownUrl() const { return m_url; }
    void OnChairManChange(int oldChairman, int newChairman);
    // Hands a document to the whiteboard's upload; the request id, or 0
    // while there is no whiteboard.
    int uploadDocument(const QString& path, bool convert);
    void deleteDocument(int fileId);

signals:
    void syncTabCurSel(int view);

private:
    bool m_fullScreen = false;
    QString m_url;
};
