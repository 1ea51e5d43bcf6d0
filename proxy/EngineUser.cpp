/*
 * Keeps one user's names and property object behind a single mutex, so changes made on one thread
 * reach readers on another whole. The constructor feeds the server's record through the same merge
 * that later changes take, so a nickname in the record already wins over the name passed in.
 */
#include "EngineUser.h"

#include "VariantMembers.h"

EngineUser::EngineUser(int id, const std::string& name, int thirdId, int role, int type, const TLVariant& properties)
    : m_id(id), m_thirdId(thirdId), m_type(type), m_role(role), m_names {name}, m_properties(TLVariantType_Object)
{
    applyProperties(properties);
}

const char* EngineUser::GetName()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_names.back().c_str();
}

TLVariant EngineUser::GetProperty(const char* name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!name || !m_properties.HasKey(name))
        return TLVariant();
    return m_properties[name];
}

void EngineUser::SetProperty(const char* name, const TLVariant& value)
{
    if (!name)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    m_properties[name] = value;
}

void EngineUser::applyProperties(const TLVariant& changes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& member : wire::objectMembers(changes)) {
        m_properties[member.first.c_str()] = *member.second;
        if (member.first == "m_NickName") {
            TLVariant name(*member.second);
            // An empty or non-string nickname is stored as a property but leaves the current name
            // in place.
            if (name == TLVariantType_String && name.Size() > 0)
                m_names.emplace_back(static_cast<const char*>(name), name.Size());
        }
    }
}

bool EngineUser::flag(const char* name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_properties.HasKey(name) && static_cast<bool>(m_properties[name]);
}
