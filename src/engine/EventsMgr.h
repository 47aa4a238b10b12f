#pragma once
// The process-wide, string-keyed, synchronous event bus. Main thread only:
// there is no lock anywhere in it.
#include <any>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Every key the game triggers. Keys are compared exactly, case and all.
namespace EventKeys {
// The gem balance changed; gem counters refresh. Argument: none.
inline constexpr std::string_view Coin_Reflush = "Coin_Reflush";
// The ball reached the finish; segments show their effect. Argument: none.
inline constexpr std::string_view TunnelEf_Show = "TunnelEf_Show";
// The player's language changed; labels re-apply their catalogue entries.
// Argument: none.
inline constexpr std::string_view Language_Changed = "Language_Changed";
}  // namespace EventKeys

// Generic interface events; a key of this family is the enumerator's name.
// Only the first two are ever triggered (argument: the control's scene object).
enum class PUBLIC_EVENT_TYPE {
    COMMON_BUTTON_CLICK = 0,
    COMMON_CLOSEBUTTON_CLICK = 1,
    COMMON_LIST_MOVE = 2,
    COMMON_MENU_CHANGE = 3,
    COMMON_DIALOG_OPEN = 4,
    COMMON_DIALOG_CLOSE = 5,
};
std::string_view EventKey(PUBLIC_EVENT_TYPE type);

// A handler: one operation of one target, taking one argument of any type
// (an empty std::any is the null argument). Two handlers are equal when they
// name the same target and the same operation, so a listener detaches with a
// handler built afresh from the same pair. The target is not owned: a
// listener must detach before it is destroyed.
class CommonEvent {
public:
    // The operation may be declared in a base of the target's class; the
    // target is then taken as that base, the same way on every binding.
    template <class T, class Owner>
        requires std::is_base_of_v<Owner, T>
    CommonEvent(T* target, void (Owner::*operation)(const std::any&))
        : m_target(static_cast<Owner*>(target)),
          m_operation(std::make_shared<Member<Owner, decltype(operation)>>(operation)) {}

    template <class T, class Owner>
        requires std::is_base_of_v<Owner, T>
    CommonEvent(const T* target, void (Owner::*operation)(const std::any&) const)
        : m_target(static_cast<const Owner*>(target)),
          m_operation(std::make_shared<Member<const Owner, decltype(operation)>>(operation)) {}

    // A free function has no target; the function alone is its identity.
    explicit CommonEvent(void (*function)(const std::any&))
        : m_target(nullptr), m_operation(std::make_shared<Function>(function)) {}

    // Copy only: a moved-from handler would hold no operation.
    CommonEvent(const CommonEvent&) = default;
    CommonEvent& operator=(const CommonEvent&) = default;

    void operator()(const std::any& param) const { m_operation->call(m_target, param); }
    bool operator==(const CommonEvent& other) const {
        return m_target == other.m_target && m_operation->same(*other.m_operation);
    }

private:
    struct Operation {
        virtual ~Operation() = default;
        virtual void call(const void* target, const std::any& param) const = 0;
        virtual bool same(const Operation& other) const = 0;
    };

    template <class T, class Pointer>
    struct Member final : Operation {
        explicit Member(Pointer p) : pointer(p) {}
        void call(const void* target, const std::any& param) const override {
            (const_cast<T*>(static_cast<const T*>(target))->*pointer)(param);
        }
        bool same(const Operation& other) const override {
            auto* o = dynamic_cast<const Member*>(&other);
            return o && o->pointer == pointer;
        }
        Pointer pointer;
    };

    struct Function final : Operation {
        explicit Function(void (*f)(const std::any&)) : function(f) {}
        void call(const void*, const std::any& param) const override { function(param); }
        bool same(const Operation& other) const override {
            auto* o = dynamic_cast<const Function*>(&other);
            return o && o->function == function;
        }
        void (*function)(const std::any&);
    };

    const void* m_target;
    std::shared_ptr<const Operation> m_operation;
};

class EventsMgr {
public:
    // Created with an empty map on the first call; lives until the process
    // ends (or ResetForTests).
    static EventsMgr& Instance();
    // Drops the instance and every key and handler (tests, host shutdown).
    // A pass in progress still finishes the chain it started with.
    static void ResetForTests();

    // Appends the handler to the key's chain; attaching twice calls it twice.
    void AttachEvent(std::string_view strEventKey, const CommonEvent& attachEvent);
    // Removes every occurrence of the handler. A key never attached nor
    // triggered logs a warning and changes nothing.
    void DetachEvent(std::string_view strEventKey, const CommonEvent& attachEvent);
    // Calls the key's handlers in attach order before returning. A handler
    // attached during the pass first runs on the next trigger. A handler
    // detached during the pass is not called for the rest of it: detaching is
    // what a listener does as it dies, and its target may already be gone.
    // An exception from a handler ends the pass and reaches the caller; the
    // bus is left as the handlers made it.
    void TriggerEvent(std::string_view strEventKey, const std::any& param = {});

    [[nodiscard]] bool HasKey(std::string_view strEventKey) const;
    [[nodiscard]] size_t HandlerCount(std::string_view strEventKey) const;

private:
    EventsMgr() = default;

    struct Entry {
        CommonEvent handler;
        bool detached = false;
    };
    // A chain is a value: attach and detach store a new one, so a pass keeps
    // walking the chain it started with.
    using Chain = std::vector<std::shared_ptr<Entry>>;

    std::map<std::string, std::shared_ptr<const Chain>, std::less<>> m_dicEvents;

    static inline std::unique_ptr<EventsMgr> m_instance;
};
