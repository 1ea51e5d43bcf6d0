#pragma once

#include <string>

#include "CUser.h"

// A user the client makes itself from web-API answers: an invited person who
// has not joined yet (kind 20, user id = minus the web-system id) or a video
// stream offered as a pseudo-attendee (kind 21). Placeholders carry no
// properties. The order of the virtual operations continues that of CUser.
class CUserEx : public CUser
{
public:
    CUserEx();
    ~CUserEx() override;

    int GetType() override;
    int GetUserId() override;
    int GetThirdId() override;
    const char* GetName() override;
    int GetRole() override;
    bool HasVideo() override;
    bool HasAudio() override;
    TLVariant GetProperty(const char* name) override;
    void SetProperty(const char* name, const TLVariant& value) override;

    virtual bool IsChairman();
    virtual int GetFirstNumber();
    virtual bool IsVideoOpened();
    virtual int GetSecondNumber();
    virtual const char* GetSecondText();
    virtual bool IsReserved15();
    virtual bool IsReserved16();
    virtual bool IsReserved17();
    virtual int GetReserved18();
    virtual bool IsReserved19(int arg);
    virtual const char* GetReserved20(int arg);
    virtual int GetReserved21();
    virtual bool IsReserved22(int arg);

    void SetType(int type);
    void SetUserId(int userId);
    void SetThirdId(int thirdId);
    void SetVideoFlag(bool hasVideo);
    void SetVideoOpened(bool opened);
    void SetName(std::string name);

private:
    int m_type = 1;
    int m_userId = 0;
    int m_thirdId = 0;
    int m_role = 0;
    bool m_hasVideo = false;
    bool m_videoOpened = false;
    bool m_hasAudio = false;
    int m_firstNumber = 0;
    int m_secondNumber = 0;
    std::string m_name;
    std::string m_secondText;
};
