/*
 * Maps string keys to chains of handlers and calls them synchronously. Attach and detach replace a
 * key's stored chain and never edit it in place, while the entries are shared between old and new
 * chains. A running pass therefore keeps its order and length, yet still sees an entry marked as
 * detached.
 */
#include "engine/EventsMgr.h"

#include "platform/log.h"

std::string_view EventKey(PUBLIC_EVENT_TYPE type) {
    switch (type) {
        case PUBLIC_EVENT_TYPE::COMMON_BUTTON_CLICK: return "COMMON_BUTTON_CLICK";
        case PUBLIC_EVENT_TYPE::COMMON_CLOSEBUTTON_CLICK: return "COMMON_CLOSEBUTTON_CLICK";
        case PUBLIC_EVENT_TYPE::COMMON_LIST_MOVE: return "COMMON_LIST_MOVE";
        case PUBLIC_EVENT_TYPE::COMMON_MENU_CHANGE: return "COMMON_MENU_CHANGE";
        case PUBLIC_EVENT_TYPE::COMMON_DIALOG_OPEN: return "COMMON_DIALOG_OPEN";
        case PUBLIC_EVENT_TYPE::COMMON_DIALOG_CLOSE: return "COMMON_DIALOG_CLOSE";
    }
    // Reached only by a value outside the enumerators, which gives an empty key.
    return {};
}

EventsMgr& EventsMgr::Instance() {
    if (!m_instance) m_instance.reset(new EventsMgr());
    return *m_instance;
}

void EventsMgr::ResetForTests() { m_instance.reset(); }

void EventsMgr::AttachEvent(std::string_view strEventKey, const CommonEvent& attachEvent) {
    auto it = m_dicEvents.find(strEventKey);
    if (it == m_dicEvents.end()) it = m_dicEvents.emplace(std::string(strEventKey), std::make_shared<Chain>()).first;
    // Copies the pointers, not the entries, so a detach made later also reaches passes walking the
    // older chain.
    auto chain = std::make_shared<Chain>(*it->second);
    // Each attach makes its own entry, so a handler detached and attached again during a pass
    // stays skipped there and runs on the next trigger.
    chain->push_back(std::make_shared<Entry>(Entry{attachEvent}));
    it->second = std::move(chain);
}

void EventsMgr::DetachEvent(std::string_view strEventKey, const CommonEvent& attachEvent) {
    auto it = m_dicEvents.find(strEventKey);
    if (it == m_dicEvents.end()) {
        zel::log::warning("没有这个定义的事件:" + std::string(strEventKey));
        return;
    }
    auto chain = std::make_shared<Chain>();
    for (const auto& entry : *it->second) {
        if (entry->handler == attachEvent)
            entry->detached = true;
        else
            chain->push_back(entry);
    }
    // Equal sizes mean nothing matched, and the stored chain stays.
    if (chain->size() != it->second->size()) it->second = std::move(chain);
}

void EventsMgr::TriggerEvent(std::string_view strEventKey, const std::any& param) {
    auto it = m_dicEvents.find(strEventKey);
    // Triggering an unknown key creates it with an empty chain, so HasKey is true afterwards and a
    // later detach does not warn.
    if (it == m_dicEvents.end()) it = m_dicEvents.emplace(std::string(strEventKey), std::make_shared<Chain>()).first;
    // Our own reference: the handlers may replace the stored chain, or drop
    // the whole bus, while we walk this one.
    std::shared_ptr<const Chain> chain = it->second;
    for (const auto& entry : *chain) {
        if (entry->detached) continue;
        entry->handler(param);
    }
}

bool EventsMgr::HasKey(std::string_view strEventKey) const { return m_dicEvents.contains(strEventKey); }

// Counts the stored chain, so a handler attached twice counts twice, and a key whose handlers have
// all been detached gives 0 just like an unknown one.
size_t EventsMgr::HandlerCount(std::string_view strEventKey) const {
    auto it = m_dicEvents.find(strEventKey);
    return it == m_dicEvents.end() ? 0 : it->second->size();
}
