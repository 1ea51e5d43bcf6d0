#pragma once

#include <QFileDialog>

// Qt's file dialog, hidden the way GeneralDialog hides: without the search for
// the window under the pointer that asks the X server about the window
// manager's frame of the dialog after it may be gone (see ModalHideGuard).
class ModalFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void setVisible(bool visible) override;
};
