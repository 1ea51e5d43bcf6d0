#pragma once

#include <QObject>
#include <QString>

class CreateSignDlg;

// The script object "signobj" that the sign-in page of the web server sees:
// it can show a message box and close its window.
class SignWebKit : public QObject
{
    Q_OBJECT

public:
    SignWebKit();

    void setDialog(CreateSignDlg* dialog) { m_dialog = dialog; }

protected:
    // The page sees every public slot, QObject's deleteLater too: the
    // object belongs to its dialog and is never deleted on the page's word.
    bool event(QEvent* event) override;

public slots:
    // A one-button box with the title and text, shown as plain text; the
    // page waits until it is closed.
    void messageBox(QString strTitle, QString strMessage);
    void closeWindow();

private:
    CreateSignDlg* m_dialog = nullptr;
};
