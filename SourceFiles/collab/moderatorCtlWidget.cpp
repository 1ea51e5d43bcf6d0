#include "moderatorCtlWidget.h"

#include "AppAccessors.h"
#include "collab/LocalAddresses.h"
#include "collab/QRCodeWidget.h"
#include "meeting/IxoMeeting.h"
#include "network/CreateSignDlg.h"
#include "network/QRCodeGenerator.h"

moderatorCtlWidget::moderatorCtlWidget(QWidget* parent)
    : TLWidget(parent)
    , m_qrCode(new QRCodeWidget())
{
    QRCodeGenerator::Initialize();
}

moderatorCtlWidget::~moderatorCtlWidget()
{
    delete m_qrCode;
    QRCodeGenerator::Uninitialize();
}

void moderatorCtlWidget::setFlag(Flag flag, bool on)
{
    m_flags[flag] = on;
    if (IxoMeeting* window = getMainWindow())
        emit window->sig_OnGuiUpdate();
}

void moderatorCtlWidget::setLockState(bool on)
{
    setFlag(Lock, on);
}

void moderatorCtlWidget::setFreeState(bool on)
{
    setFlag(Free, on);
}

void moderatorCtlWidget::setMainSpeakState(bool on)
{
    setFlag(MainSpeak, on);
}

void moderatorCtlWidget::setRecordState(bool on)
{
    setFlag(Record, on);
}

void moderatorCtlWidget::setGlobalState(bool on)
{
    setFlag(Global, on);
}

void moderatorCtlWidget::setManualState(bool on)
{
    setFlag(Manual, on);
}

void moderatorCtlWidget::getStates(QList<bool>& states) const
{
    for (bool flag : m_flags)
        states.append(flag);
}

void moderatorCtlWidget::setTelStatus(QString, int)
{
}

void moderatorCtlWidget::StartLoopVideo(int, int)
{
}

void moderatorCtlWidget::StopLoopVideo()
{
}

void moderatorCtlWidget::HandsUpACK(bool)
{
}

void moderatorCtlWidget::OnChairManChange(int, int)
{
}

void moderatorCtlWidget::OnClickCtrlCode()
{
    m_qrCode->showAddresses(localAddresses());
}

void moderatorCtlWidget::OnClickSignCode()
{
    auto* dialog = new CreateSignDlg();
    connect(dialog, qOverload<bool>(&GeneralDialog::close), dialog, [dialog] {
        dialog->hide();
        dialog->deleteLater();
    });
    dialog->show();
}
