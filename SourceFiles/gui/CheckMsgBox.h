#pragma once

#include "QMessageBoxEx.h"

#include "tlui/tlcheckbox.h"

// Deletion confirmation with a check box under the text asking whether the
// local file goes as well. Always a top-level window.
class CheckMsgBox : public QMessageBoxEx
{
    Q_OBJECT

public:
    explicit CheckMsgBox(QWidget* parent = nullptr);

    bool isChecked() const;
    void setCheckBoxVisible(bool visible);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TLCheckBox m_checkBox;
    bool m_checkBoxVisible = true;
};
