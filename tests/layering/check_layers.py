#!/usr/bin/env python3
"""Fails when an include runs against the folder order written in ARCHITECTURE.md.

Usage: check_layers.py REPO_ROOT QT_INCLUDE_DIR

ARCHITECTURE.md holds two fenced blocks, ```engine-layers and ```ui-layers, each listing
folders from the bottom up, one per line. A file may include its own folder and any folder
listed before it; the widgets tree may include the whole engine; the engine includes no
widget code and no header of Qt Gui or Qt Widgets.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def read_layers(architecture, name):
    match = re.search(r'```' + name + r'\n(.*?)```', architecture, re.S)
    if not match:
        sys.exit(f'ARCHITECTURE.md has no ```{name} block')
    layers = []
    for line in match.group(1).splitlines():
        folder = line.split('#')[0].strip()
        if folder:
            layers.append(folder)
    return layers


def sources(tree):
    for folder, _, files in os.walk(tree):
        for name in files:
            if name.endswith(('.cpp', '.h')):
                yield os.path.join(folder, name)


def folder_of(tree, path):
    rel = os.path.relpath(path, tree)
    return rel.split(os.sep)[0] if os.sep in rel else '.'


def gui_headers(qt_include):
    names = set()
    for module in ('QtGui', 'QtWidgets', 'QtPrintSupport', 'QtSvg', 'QtCharts', 'QtPdf'):
        directory = os.path.join(qt_include, module)
        if os.path.isdir(directory):
            names.update(os.listdir(directory))
    return names


def check_tree(root, tree, layers, may_include, problems, forbidden_system=None):
    base = os.path.join(root, 'src', tree)
    rank = {name: index for index, name in enumerate(layers)}
    for path in sources(base):
        own = folder_of(base, path)
        shown = os.path.relpath(path, root)
        if own not in rank:
            problems.append(f'{shown}: folder "{own}" is not listed in the {tree}-layers block')
            continue
        text = open(path, encoding='utf-8').read()
        for kind, target in INCLUDE.findall(text):
            if kind == '<':
                module = target.split('/')[0]
                if forbidden_system is not None and (
                        module in ('QtGui', 'QtWidgets', 'QtPrintSupport', 'QtSvg', 'QtCharts', 'QtPdf')
                        or ('/' not in target and target in forbidden_system)):
                    problems.append(f'{shown}: the engine includes <{target}> of a widget module')
                continue
            resolved = None
            for candidate_tree in may_include:
                if os.path.exists(os.path.join(root, 'src', candidate_tree, target)):
                    resolved = candidate_tree
                    break
            if resolved is None:
                if os.path.exists(os.path.join(os.path.dirname(path), target)):
                    continue
                if tree == 'engine' and os.path.exists(os.path.join(root, 'src', 'ui', target)):
                    problems.append(f'{shown}: the engine includes widget code "{target}"')
                continue
            if resolved != tree:
                continue
            folder = target.split('/')[0] if '/' in target else '.'
            if folder == own:
                continue
            if folder not in rank:
                problems.append(f'{shown}: includes "{target}" from a folder not in the {tree}-layers block')
            elif rank[folder] > rank[own]:
                problems.append(f'{shown}: "{own}" includes "{target}", which lies above it')


def main():
    root, qt_include = sys.argv[1], sys.argv[2]
    architecture = open(os.path.join(root, 'ARCHITECTURE.md'), encoding='utf-8').read()
    problems = []
    check_tree(root, 'engine', read_layers(architecture, 'engine-layers'), ['engine'], problems,
               forbidden_system=gui_headers(qt_include))
    check_tree(root, 'ui', read_layers(architecture, 'ui-layers'), ['ui', 'engine'], problems)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
