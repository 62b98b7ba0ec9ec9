#pragma once
// One node of a tri-state check-box tree: leaves are picked on or off, every inner node
// shows the state derived from the leaves below it (1 on, 0 off, -1 mixed).

#include <QString>

#include <memory>
#include <vector>

class ZNTVantoryOutlineHandlerNode;
using ZNTVantoryOutlineHandlerNodePtr = std::shared_ptr<ZNTVantoryOutlineHandlerNode>;

class ZNTVantoryOutlineHandlerNode : public std::enable_shared_from_this<ZNTVantoryOutlineHandlerNode> {
public:
    enum : int { StateOff = 0, StateOn = 1, StateMixed = -1 };

    ZNTVantoryOutlineHandlerNode() = default;
    virtual ~ZNTVantoryOutlineHandlerNode() = default;
    ZNTVantoryOutlineHandlerNode(const ZNTVantoryOutlineHandlerNode &) = delete;
    ZNTVantoryOutlineHandlerNode &operator=(const ZNTVantoryOutlineHandlerNode &) = delete;

    static ZNTVantoryOutlineHandlerNodePtr create(const QString &name = {});

    int state() const { return m_state; }
    // Sets this node and its whole subtree (mixed is taken as on), then re-derives the tree
    // from its top node.
    void setState(int state);
    bool isLeaf() const { return m_children.empty(); }
    // Links the child without touching any state.
    void addChild(const ZNTVantoryOutlineHandlerNodePtr &child);
    // Re-derives this node and every inner node below it, children first; leaves stay.
    void adjustMixedStateDownward();
    bool allDescendantsSelected() const;
    bool noDescendantsSelected() const;
    // Appends every leaf at or below this node that is on, depth first; returns `leaves`.
    std::vector<ZNTVantoryOutlineHandlerNodePtr> &
    appendSelectedLeavesToArray(std::vector<ZNTVantoryOutlineHandlerNodePtr> &leaves);

    ZNTVantoryOutlineHandlerNode *parent() const { return m_parent.lock().get(); }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    const std::vector<ZNTVantoryOutlineHandlerNodePtr> &children() const { return m_children; }
    // Position among the parent's children, -1 for a top node.
    int row() const;

private:
    void setSubtreeState(int state);

    std::weak_ptr<ZNTVantoryOutlineHandlerNode> m_parent;
    QString m_name;
    std::vector<ZNTVantoryOutlineHandlerNodePtr> m_children;
    int m_state = StateOff;
};
