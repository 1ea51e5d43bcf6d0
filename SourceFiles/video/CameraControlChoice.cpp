/*
 * Compares a new choice with the remembered one, makes the matching engine call and property
 * update, and remembers the choice even without a session.
 */
#include "CameraControlChoice.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "UserProperties.h"

int CameraControlChoice::apply(int protocol, int port)
{
    CMeetingSession* session = getMeetingSession();
    TLVariant properties(TLVariantType_Object);
    // Tested first, because a close also differs from the remembered protocol and would otherwise
    // enter the opening branch.
    if (protocol == 0 && m_protocol != 0) {
        if (session)
            session->CloseCameraControl();
        port = 0;
        properties[UserProp::HasVideoControl] = false;
    } else if (protocol != m_protocol || port != m_port) {
        properties[UserProp::HasVideoControl] = true;
        if (session)
            session->OpenCameraControl(protocol, port);
    }
    if (properties.Size() > 0 && session)
        session->SetUserProperty(properties, getMyUserId());
    m_protocol = protocol;
    m_port = port;
    return port;
}
