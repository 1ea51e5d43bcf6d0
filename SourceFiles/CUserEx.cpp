/*
 * Represents a user by plain fields, which the setters fill and the overrides of the user
 * interface read back. Properties are not stored: reading one gives an empty variant and writing
 * one has no effect. The role, the audio flag and the first and second values have no setter, so
 * they keep their defaults. The user id should be set before CUserMgrEx::addUser, which uses it as
 * the key.
 */
#include "CUserEx.h"
#include "UserProperties.h"

#include <utility>

CUserEx::CUserEx() = default;
CUserEx::~CUserEx() = default;

int CUserEx::GetType() { return m_type; }
int CUserEx::GetUserId() { return m_userId; }
int CUserEx::GetThirdId() { return m_thirdId; }
// The pointer leads into m_name, so it is good only until the next SetName or the end of this
// object.
const char* CUserEx::GetName() { return m_name.c_str(); }
int CUserEx::GetRole() { return m_role; }
bool CUserEx::HasVideo() { return m_hasVideo; }
bool CUserEx::HasAudio() { return m_hasAudio; }

TLVariant CUserEx::GetProperty(const char*)
{
    return TLVariant();
}

void CUserEx::SetProperty(const char*, const TLVariant&)
{
}

bool CUserEx::IsChairman() { return m_role == UserRole::Chairman; }
int CUserEx::GetFirstNumber() { return m_firstNumber; }
bool CUserEx::IsVideoOpened() { return m_videoOpened; }
int CUserEx::GetSecondNumber() { return m_secondNumber; }
const char* CUserEx::GetSecondText() { return m_secondText.c_str(); }
bool CUserEx::IsReserved15() { return false; }
bool CUserEx::IsReserved16() { return false; }
bool CUserEx::IsReserved17() { return false; }
int CUserEx::GetReserved18() { return 0; }
bool CUserEx::IsReserved19(int) { return false; }
const char* CUserEx::GetReserved20(int) { return ""; }
int CUserEx::GetReserved21() { return 0; }
bool CUserEx::IsReserved22(int) { return false; }

void CUserEx::SetType(int type) { m_type = type; }
void CUserEx::SetUserId(int userId) { m_userId = userId; }
void CUserEx::SetThirdId(int thirdId) { m_thirdId = thirdId; }
void CUserEx::SetVideoFlag(bool hasVideo) { m_hasVideo = hasVideo; }
void CUserEx::SetVideoOpened(bool opened) { m_videoOpened = opened; }
void CUserEx::SetName(std::string name) { m_name = std::move(name); }
