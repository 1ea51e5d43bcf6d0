#pragma once

#include <QDialog>
#include <QString>

// The launcher: checks for an update before the meeting window opens.
class LiveUpdate : public QDialog
{
    Q_OBJECT

public:
    LiveUpdate(const QString& launchParam, QWidget* parent = nullptr);

    QString launchParam() const { return m_launchParam; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void continueWithoutUpdate();

    QString m_launchParam;
};
