#pragma once
// PurchasePoll: one store purchase and the wait for its outcome. start()
// asks the store (OrchardGlow_NewSdk::BillPayButtonCall) and polls
// GetBillPayBack on its own timer: 1 is bought, 0 (or a lookup that fails)
// is failed, anything else is still pending and keeps the poll going. The
// outcome handler runs once with 1 or 0, then the poll removes itself.
//
// The store answers for its latest purchase only, so starting a purchase
// cancels every other poll in the running scene: an older poll would read
// the newer purchase's answer and pay for it a second time.
//
// A dialog that closes while its purchase is pending hands the poll to its
// opener's node (handOver), so a purchase that completes after the dialog is
// gone is still delivered. The poll is a plain invisible node owned by its
// parent; removing the parent ends the wait without an outcome. Main thread
// only; intervals in seconds.

#include "engine/core/Node.h"

#include <functional>
#include <vector>

class PurchasePoll : public grove::Node {
  public:
    using Handler = std::function<void(int result)>;

    // Starts the purchase of store item and polls every intervalSec on parent
    // (which must be given). Returns the poll, owned by parent.
    static grove::RefPtr<PurchasePoll> start(grove::Node* parent, int item, float intervalSec,
                                             Handler onResult);

    int item() const { return item_; }
    // Moves the poll to newParent with a new outcome handler; the wait goes
    // on. Safe from the old parent's handlers.
    void handOver(grove::Node* newParent, Handler onResult);
    // Stops waiting and removes the poll; no outcome is delivered.
    void cancel();

    // Every poll in root's subtree.
    static std::vector<PurchasePoll*> pollsIn(grove::Node* root);

  private:
    PurchasePoll(int item, float intervalSec, Handler onResult);
    void getPayResult(float dtSec);
    void arm();

    int item_;
    float intervalSec_;
    Handler onResult_;
};
