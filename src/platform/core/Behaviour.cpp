/*
 * The component's side of the engine: nearly every method here forwards to the engine or scheduler
 * that its game object belongs to. They therefore need gameObject_ and type_, which the engine
 * sets right after creating the component, so none of them may be called from a constructor.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace platform {

Behaviour::~Behaviour() = default;

Transform* Behaviour::transform() const { return &gameObject_->transform(); }
Engine& Behaviour::engine() const { return gameObject_->engine(); }
const std::string& Behaviour::typeName() const { return type_->name; }

// The engine does the work because a change may have to run OnEnable or OnDisable and update the
// hook lists.
void Behaviour::SetEnabled(bool enabled) { engine().SetEnabled(*this, enabled); }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Behaviour::Invoke(const std::string& name, float delay) { engine().scheduler().Invoke(*this, name, delay); }

void Behaviour::InvokeRepeating(const std::string& name, float delay, float repeatRate) {
    engine().scheduler().Invoke(*this, name, delay, repeatRate);
}

void Behaviour::CancelInvoke() { engine().scheduler().CancelInvoke(*this); }
void Behaviour::CancelInvoke(const std::string& name) { engine().scheduler().CancelInvoke(*this, name); }
bool Behaviour::IsInvoking() const { return engine().scheduler().IsInvoking(*this); }
bool Behaviour::IsInvoking(const std::string& name) const { return engine().scheduler().IsInvoking(*this, name); }

// On an inactive object the routine is never resumed: the parameter still owns its frame and
// destroys it on return, and the caller gets an empty handle.
RoutineHandle Behaviour::StartCoroutine(Coroutine routine) {
    if (!gameObject_->activeInHierarchy()) {
        engine().log().Warning("routine not started: " + Engine::Describe(this) + " is inactive");
        return {};
    }
    return engine().scheduler().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) { engine().scheduler().Stop(handle); }
void Behaviour::StopAllCoroutines() { engine().scheduler().StopAll(*this); }

// The argument is converted to the operation's declared type before the call, so an operation
// never sees a value of another type. An unknown name or an unfit argument is logged as a warning
// and gives false; otherwise the result is that of Guard.
bool Behaviour::CallOperation(const std::string& name, const Value& arg) {
    const OpInfo* op = type_->FindOp(name);
    if (!op) {
        engine().log().Warning("no operation " + name + " on " + Engine::Describe(this));
        return false;
    }
    Value converted;
    if (!ConvertValue(arg, op->arg, converted)) {
        engine().log().Warning("operation " + name + " of " + Engine::Describe(this) + " takes " +
                               ArgTypeName(op->arg) + ", not " + ValueToString(arg));
        return false;
    }
    return engine().Guard(this, name.c_str(), [&] { op->call(*this, converted); });
}

bool Behaviour::CompareTag(const std::string& tag) const { return gameObject_->tag == tag; }

}  // namespace platform
