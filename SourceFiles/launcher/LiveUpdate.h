#pragma once

#include <QDialog>
#include <QString>

class AutoUpdater;
class QLabel;
class QNetworkReply;
class QProgressBar;
class QThread;

// The launcher: asks the web API whether this build is current before the
// meeting window opens, and installs an update when there is one.
class LiveUpdate : public QDialog
{
    Q_OBJECT

public:
    LiveUpdate(const QString& launchParam, QWidget* parent = nullptr);
    ~LiveUpdate() override;

    QString launchParam() const { return m_launchParam; }
    void checkVersion(const QString& version);

public slots:
    void downloadProgress(qlonglong received, qlonglong total);
    void updateFailed(int code);
    void updateComplete();
    void linkClicked(QString link);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onVersionAnswer(QNetworkReply* reply);
    void showUnreachable();
    void startUpdate(const QString& package, const QString& installer);
    void layOut();

    QString m_launchParam;
    bool m_updating = false;
    QProgressBar* m_progress;
    AutoUpdater* m_updater;
    QLabel* m_linkLabel;
    QLabel* m_tipLabel;
    QThread* m_updaterThread;
};
