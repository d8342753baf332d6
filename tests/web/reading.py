"""The page read as a screen reader reads it: Chromium's accessibility tree (CDP
Accessibility.getFullAXTree) through a tab of cdp.py, its regions found by role and name and their
text gathered from the tree's own text nodes, never from the DOM.

    tree = Tree(tab)
    tree.text('status', 'Question')       # the question and its keys, in words
    tree.items('log', 'Messages')         # each list item's text
    tree.table('Board')                   # rows of cell texts, the header row first
"""


class Tree:
    def __init__(self, tab):
        tab.send('Accessibility.enable')
        nodes = tab.send('Accessibility.getFullAXTree')['nodes']
        self.nodes = nodes
        self.by_id = {node['nodeId']: node for node in nodes}

    @staticmethod
    def role(node):
        return node.get('role', {}).get('value')

    @staticmethod
    def name(node):
        return node.get('name', {}).get('value', '')

    def children(self, node):
        return [self.by_id[c] for c in node.get('childIds', []) if c in self.by_id]

    def find(self, role, name=None):
        """The nodes of a role (and name), not ignored, in tree order."""
        return [n for n in self.nodes if not n.get('ignored') and self.role(n) == role
                and (name is None or self.name(n) == name)]

    def one(self, role, name):
        found = self.find(role, name)
        return found[0] if len(found) == 1 else None

    def text_of(self, node):
        """The text a screen reader reads inside a node: its text nodes in order."""
        if self.role(node) in ('StaticText', 'InlineTextBox'):
            return self.name(node) if self.role(node) == 'StaticText' else ''
        return ''.join(self.text_of(child) for child in self.children(node))

    def text(self, role, name):
        node = self.one(role, name)
        return None if node is None else self.text_of(node)

    def descendants(self, node, role):
        found = []
        for child in self.children(node):
            if self.role(child) == role:
                found.append(child)
            else:
                found += self.descendants(child, role)
        return found

    def items(self, role, name):
        """The text of each list item within the region of a role and name."""
        node = self.one(role, name)
        return None if node is None else [self.text_of(i) for i in self.descendants(node, 'listitem')]

    def table(self, name):
        """A table's rows, each a list of its cells' texts (headers included)."""
        node = self.one('table', name)
        if node is None:
            return None
        rows = []
        for row in self.descendants(node, 'row'):
            rows.append([self.text_of(cell) for cell in self.children(row)
                         if self.role(cell) in ('cell', 'gridcell', 'columnheader', 'rowheader')])
        return rows


def dump_board(world):
    """The board table a dump's world should read as: one row per country with its number, its
    owner's title, its armies as the panel writes them; continent and neighbours left out."""
    titles = {0.0: 'COMMON MARKET', 1.0: 'YOU', 2.0: 'SOVIET BLOCK'}
    def armies(value):
        return '%d' % value if value == int(value) else '%.6g' % value
    return [[str(n), titles.get(record['owner'], ''), armies(record['armies'])]
            for n, record in enumerate(world) if 1 <= n <= 43]
