#include "ZNTVantoryOutlineHandlerNode.h"

#include <algorithm>

ZNTVantoryOutlineHandlerNodePtr ZNTVantoryOutlineHandlerNode::create(const QString &name)
{
    auto node = std::make_shared<ZNTVantoryOutlineHandlerNode>();
    node->setName(name);
    return node;
}

void ZNTVantoryOutlineHandlerNode::setState(int state)
{
    setSubtreeState(state == StateMixed ? StateOn : state);
    ZNTVantoryOutlineHandlerNode *top = this;
    while (ZNTVantoryOutlineHandlerNode *up = top->parent())
        top = up;
    top->adjustMixedStateDownward();
}

void ZNTVantoryOutlineHandlerNode::setSubtreeState(int state)
{
    m_state = state;
    for (const auto &child : m_children)
        child->setSubtreeState(state);
}

void ZNTVantoryOutlineHandlerNode::addChild(const ZNTVantoryOutlineHandlerNodePtr &child)
{
    if (!child)
        return;
    child->m_parent = weak_from_this();
    m_children.push_back(child);
}

void ZNTVantoryOutlineHandlerNode::adjustMixedStateDownward()
{
    if (isLeaf())
        return;
    for (const auto &child : m_children)
        child->adjustMixedStateDownward();
    if (allDescendantsSelected())
        m_state = StateOn;
    else if (noDescendantsSelected())
        m_state = StateOff;
    else
        m_state = StateMixed;
}

bool ZNTVantoryOutlineHandlerNode::allDescendantsSelected() const
{
    if (isLeaf())
        return m_state == StateOn;
    return std::all_of(m_children.begin(), m_children.end(),
                       [](const auto &child) { return child->allDescendantsSelected(); });
}

bool ZNTVantoryOutlineHandlerNode::noDescendantsSelected() const
{
    if (isLeaf())
        return m_state == StateOff;
    return std::all_of(m_children.begin(), m_children.end(),
                       [](const auto &child) { return child->noDescendantsSelected(); });
}

std::vector<ZNTVantoryOutlineHandlerNodePtr> &ZNTVantoryOutlineHandlerNode::appendSelectedLeavesToArray(
    std::vector<ZNTVantoryOutlineHandlerNodePtr> &leaves)
{
    if (isLeaf()) {
        if (m_state == StateOn)
            leaves.push_back(shared_from_this());
    } else {
        for (const auto &child : m_children)
            child->appendSelectedLeavesToArray(leaves);
    }
    return leaves;
}

int ZNTVantoryOutlineHandlerNode::row() const
{
    const ZNTVantoryOutlineHandlerNode *up = parent();
    if (!up)
        return -1;
    const auto &siblings = up->m_children;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const auto &sibling) { return sibling.get() == this; });
    return it == siblings.end() ? -1 : int(it - siblings.begin());
}
