#pragma once

#include "gui/GeneralDialog.h"

class bannerWidget;

// The frameless window around one caption editor. It shows itself modal and
// deletes itself after apply, cancel or close.
class bannerDialog : public GeneralDialog
{
    Q_OBJECT

public:
    // For any user's video; the parent is not used: the dialog is a window.
    bannerDialog(uint userId, int index, QWidget* parent);
    // For one of the local user's cameras.
    bannerDialog(int index, QWidget* parent);

    bannerWidget* editor() const { return m_editor; }

public slots:
    void closeClicked(bool checked);
    void init(uint userId, int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bannerWidget* m_editor;
};
