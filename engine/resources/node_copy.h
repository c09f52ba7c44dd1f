// CopyNode: a new copy of a live node and everything below it — names, tags, shown flags, local
// poses and behaviours with their registered field values — placed under `parent` (keeping the
// source's local pose there). Fields that point at a node or behaviour inside the copied
// subtree point at its counterpart in the copy; other references are shared. The copy is
// built hidden and shown at the end, so no callback sees it half made.
//
// Does: copy what the type registry knows. Does not: copy unregistered state (a behaviour's
// private fields start at their defaults; a behaviour whose class is not registered is left
// out, with one "RES:" error line naming it).
#pragma once

namespace engine {

class Node;
class TypeRegistry;

Node* CopyNode(const Node& source, Node* parent, const TypeRegistry& registry);

}  // namespace engine
