#pragma once
// ActionManager: runs every action of every node. A running action holds its
// target (and itself) until it is done or stopped. Actions of a node advance
// only while the node is running (on stage) and its actions are not paused.
//
// Order: targets in the order they first got an action, a target's actions
// in the order they were started. Actions may be started or stopped from
// inside any action callback; one started during update() is first advanced
// in the next frame.

#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace grove {

class Node;

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts action on target. An action already running elsewhere is
    // refused (logged); null arguments are ignored.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    // First running action of target with that tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Whether update() would advance any action now: one is running on a target
    // that is on stage and not paused.
    bool hasRunnableActions() const;
    // Advances every running action by dtSec (already time-scaled).
    void update(float dtSec);

  private:
    struct Entry {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions; // null slots are removed actions
        size_t live = 0;
    };
    Entry* entryFor(const Node* target) const;
    void removeAt(Entry& e, size_t index);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> index_;
    bool inUpdate_ = false;
    bool needsCompact_ = false;
};

} // namespace grove
