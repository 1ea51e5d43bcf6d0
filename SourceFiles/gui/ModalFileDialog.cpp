/*
 * Keeps a ModalHideGuard alive for exactly the duration of QFileDialog's own setVisible.
 */
#include "ModalFileDialog.h"

#include "gui/ModalHideGuard.h"

void ModalFileDialog::setVisible(bool visible)
{
    ModalHideGuard guard(ModalHideGuard::hidingModal(this, visible));
    QFileDialog::setVisible(visible);
}
