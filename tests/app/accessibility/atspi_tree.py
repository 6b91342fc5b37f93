"""Walking the accessible tree that AT-SPI shows, shared by the screen-reader scripts here."""


def descendants(node, depth=0):
    """The node and all below it, depth first, to twelve levels (a window's fields lie well
    inside that; the bound keeps a broken tree from walking forever)."""
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from descendants(node.get_child_at_index(i), depth + 1)
