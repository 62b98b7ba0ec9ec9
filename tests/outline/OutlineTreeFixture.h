#pragma once
// Builds small check-box trees from a compact text and prints their states.
//
// "A(a1+ a2-) b+" is a top node holding A (with leaves a1 on and a2 off) and the leaf b on;
// a name without "+" or "-" keeps state 0. dump() lists "name:state" in depth-first order.

#include "Source/Outline/ZNTVantoryOutlineHandlerNode.h"

#include <QHash>
#include <QStringList>

struct OutlineTree {
    ZNTVantoryOutlineHandlerNodePtr root = ZNTVantoryOutlineHandlerNode::create(QStringLiteral("root"));
    QHash<QString, ZNTVantoryOutlineHandlerNodePtr> nodes;

    explicit OutlineTree(const QString &shape);
    ZNTVantoryOutlineHandlerNode *operator[](const QString &name) const { return nodes.value(name).get(); }
    QString dump() const;
    static QString names(const std::vector<ZNTVantoryOutlineHandlerNodePtr> &nodes);
};

inline OutlineTree::OutlineTree(const QString &shape)
{
    QList<ZNTVantoryOutlineHandlerNodePtr> stack{root};
    ZNTVantoryOutlineHandlerNodePtr last;
    QString token;
    auto flush = [&] {
        if (token.isEmpty())
            return;
        int state = 0;
        if (token.endsWith(u'+') || token.endsWith(u'-')) {
            state = token.endsWith(u'+') ? 1 : 0;
            token.chop(1);
        }
        last = ZNTVantoryOutlineHandlerNode::create(token);
        last->setState(state); // not linked yet: sets this node only
        stack.last()->addChild(last);
        nodes.insert(token, last);
        token.clear();
    };
    for (const QChar c : shape) {
        if (c == u'(') {
            flush();
            stack.append(last);
        } else if (c == u')') {
            flush();
            stack.removeLast();
        } else if (c.isSpace()) {
            flush();
        } else {
            token += c;
        }
    }
    flush();
}

inline QString OutlineTree::dump() const
{
    QStringList out;
    std::function<void(const ZNTVantoryOutlineHandlerNode *)> walk =
        [&](const ZNTVantoryOutlineHandlerNode *n) {
            for (const auto &child : n->children()) {
                out << child->name() + u':' + QString::number(child->state());
                walk(child.get());
            }
        };
    walk(root.get());
    return out.join(u' ');
}

inline QString OutlineTree::names(const std::vector<ZNTVantoryOutlineHandlerNodePtr> &nodes)
{
    QStringList out;
    for (const auto &n : nodes)
        out << n->name();
    return out.join(u' ');
}
