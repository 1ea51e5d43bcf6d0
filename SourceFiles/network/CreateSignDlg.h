#pragma once

#include "network/SignWebKit.h"
#include "network/WebServerPageDialog.h"

// The dialog in which the chairman creates a sign-in activity on a page of
// the web server. The page reaches the client through "signobj" (a message
// box, closing the dialog).
class CreateSignDlg : public WebServerPageDialog
{
    Q_OBJECT

public:
    CreateSignDlg();

private:
    SignWebKit* m_signObject;
};
