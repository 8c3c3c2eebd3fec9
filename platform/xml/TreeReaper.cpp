#include "platform/xml/detail/TreeReaper.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::xml::detail {

namespace {

void freeTree(const FreedTree& tree) {
    // Parked subtrees use the document's dictionary: free them before the document.
    for (xmlNodePtr node : tree.parked) {
        if (node->type == XML_ATTRIBUTE_NODE) xmlFreeProp(reinterpret_cast<xmlAttrPtr>(node));
        else xmlFreeNode(node);
    }
    if (tree.doc) xmlFreeDoc(tree.doc);
}

// One thread that frees the trees handed to it, in order; at the end of the process it frees
// what is left before it stops.
class TreeReaper {
public:
    static TreeReaper& instance() {
        static TreeReaper reaper;
        return reaper;
    }
    ~TreeReaper() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
    TreeReaper(const TreeReaper&) = delete;
    TreeReaper& operator=(const TreeReaper&) = delete;

    void add(FreedTree tree) {
        {
            const std::lock_guard lock(mutex_);
            trees_.push_back(std::move(tree));
        }
        wake_.notify_one();
    }

private:
    TreeReaper() : worker_([this] { run(); }) {}

    void run() {
        for (;;) {
            FreedTree tree;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !trees_.empty(); });
                if (trees_.empty()) return;
                tree = std::move(trees_.front());
                trees_.pop_front();
            }
            freeTree(tree);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<FreedTree> trees_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace

void freeTreeNow(const FreedTree& tree) { freeTree(tree); }

void freeTreeInBackground(FreedTree tree) {
    try {
        TreeReaper::instance().add(std::move(tree));
    } catch (...) {
        // Without the thread (none could be started), here.
        freeTree(tree);
    }
}

}  // namespace platform::xml::detail
