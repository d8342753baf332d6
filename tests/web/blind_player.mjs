// A player who never sees the page: it plays a whole game in headless Chromium from what the
// page's accessibility tree says (the question status, the message log, the announcements and
// the text board, as a screen reader reads them) and presses keys. It reads neither the DOM nor
// the picture nor the page's scripts.
//
//   node tests/web/blind_player.mjs URL SEED KEYS REPORT
//
// URL: the page; SEED: the number typed at the seed question; KEYS: where the keys pressed are
// written as a key script; REPORT: where what it read at the end is written as JSON (the
// announcements, the board, the cycles of the end table, what it did and how long it took).
// The browser is Debian's chromium, or CONQUEST_CHROMIUM. Exit status 0 when the game reached
// its end; otherwise one line on standard error says what the page failed to say or do.
import {accessSync, constants, writeFileSync} from 'node:fs';
import {delimiter, join} from 'node:path';
import puppeteer from 'puppeteer-core';

import {BlindStrategy, readQuestion} from './blind_strategy.mjs';

const limits = {
  wholeGameMs: 10 * 60 * 1000,  // the whole game
  quietMs: 60 * 1000,           // the longest the page may go without any change
  steps: 3000,                  // answers given
  readIntervalMs: 60,           // between two reads of the tree
  echoMs: 400,                  // longer than the page holds an announcement back
  announcedMs: 3000,            // the longest a question's announcement may come after it stands
};
const refusal = /^(THAT IS|THOSE COUNTRIES|THEY ARE NOT|YOU DON'T HAVE|YOU DO NOT HAVE)/;
// The page's announcement of the end: "THE SOVIET BLOCK HAS WON IN CYCLE 12".
const gameEnd = /WON IN CYCLE \d+$/;

class PageFault extends Error {}

// CONQUEST_CHROMIUM, or chromium (or chromium-browser) found on the PATH.
function chromium() {
  if (process.env.CONQUEST_CHROMIUM) return process.env.CONQUEST_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    for (const folder of (process.env.PATH ?? '').split(delimiter).filter(Boolean)) {
      try {
        accessSync(join(folder, name), constants.X_OK);
        return join(folder, name);
      } catch {
        // not in this folder
      }
    }
  }
  throw new PageFault('chromium is missing (set CONQUEST_CHROMIUM to the browser)');
}

// One reading of the accessibility tree: the regions the contract names, found by role and name.
class Reading {
  constructor(nodes) {
    this.byId = new Map(nodes.map((node) => [node.nodeId, node]));
    this.nodes = nodes;
  }

  static role(node) { return node.role?.value ?? ''; }
  static name(node) { return node.name?.value ?? ''; }
  static property(node, name) {
    return node.properties?.find((property) => property.name === name)?.value?.value;
  }

  find(role, name) {
    return this.nodes.find((node) => !node.ignored && Reading.role(node) === role &&
      Reading.name(node).startsWith(name)) ?? null;
  }

  children(node) {
    return (node.childIds ?? []).map((id) => this.byId.get(id)).filter(Boolean);
  }

  // Every node under `node` of one of `roles`, in document order, not looking inside them.
  under(node, roles) {
    const found = [];
    const walk = (parent) => {
      for (const child of this.children(parent)) {
        if (!child.ignored && roles.includes(Reading.role(child))) found.push(child);
        else walk(child);
      }
    };
    walk(node);
    return found;
  }

  // What a screen reader reads out for the contents of a node: its text runs, joined (a list
  // item's number or bullet left out).
  text(node) {
    if (node === null || Reading.role(node) === 'ListMarker') return '';
    if (Reading.role(node) === 'StaticText') return node.ignored ? '' : Reading.name(node);
    return this.children(node).map((child) => this.text(child)).join('');
  }

  // The rows of a table as arrays of cell texts, its header row first.
  table(node) {
    return this.under(node, ['row']).map((row) =>
      this.under(row, ['cell', 'gridcell', 'columnheader', 'rowheader']).map((cell) => this.text(cell).trim()));
  }
}

// What the player needs of one reading.
function survey(reading) {
  const application = reading.nodes.find((node) => !node.ignored && Reading.role(node) === 'application' &&
    Reading.name(node).toLowerCase().startsWith('conquest'));
  const log = reading.find('log', 'Messages');
  const items = log ? reading.under(log, ['listitem']) : [];
  const newest = items.slice(-3);
  const announcements = reading.find('alert', 'Announcements');
  // What a screen reader is handed to say: each paragraph of the page's live regions of speech
  // (unnamed, polite or assertive), by its node, which stays the same from one reading to the next.
  const speaking = reading.nodes.filter((node) => !node.ignored && Reading.name(node) === '' &&
    ['polite', 'assertive'].includes(Reading.property(node, 'live')) && Reading.role(node) === 'generic');
  const spoken = speaking.flatMap((region) => reading.under(region, ['paragraph']))
    .map((node) => ({id: node.nodeId, text: plain(reading.text(node))}));
  return {
    speaks: speaking.length > 0,
    spoken,
    application,
    focused: application !== undefined && Reading.property(application, 'focused') === true,
    log,
    status: reading.text(reading.find('status', 'Question')).trim(),
    entries: newest.map((item) => reading.text(item).trim()),
    newestId: newest.length > 0 ? newest[newest.length - 1].nodeId : '',
    announcements: announcements ? reading.under(announcements, ['StaticText']).map((node) => Reading.name(node).trim()) : [],
    board: reading.find('table', 'Board'),
    endTable: reading.find('table', 'Countries per cycle'),
    reading,
  };
}

// A text as heard: runs of blanks as one.
function plain(text) {
  return text.replace(/\s+/g, ' ').trim();
}

const boardColumns = ['Country', 'Owner', 'Armies', 'Continent', 'Neighbours'];

// The text board as the strategy reads it: country -> {owner, armies, continent, neighbours}.
function readBoard(state) {
  if (state.board === null) throw new PageFault('there is no table named "Board"');
  const [header, ...rows] = state.reading.table(state.board);
  if (JSON.stringify(header.slice(0, boardColumns.length)) !== JSON.stringify(boardColumns)) {
    throw new PageFault(`the board's header cells are ${JSON.stringify(header)}, not ${JSON.stringify(boardColumns)}`);
  }
  const board = new Map();
  for (const [country, owner, armies, continent, neighbours] of rows) {
    const record = {owner, armies: Number(armies), continent,
      neighbours: neighbours.split(/[,\s]+/).filter(Boolean).map(Number)};
    if (!/^\d+$/.test(country) || Number.isNaN(record.armies) || record.neighbours.some(Number.isNaN)) {
      throw new PageFault(`the board has a row it cannot read: ${JSON.stringify([country, owner, armies, continent, neighbours])}`);
    }
    board.set(Number(country), record);
  }
  return board;
}

// Where the game stands, as a few words for a message.
const describe = (state) =>
  `status ${JSON.stringify(state.status)}, newest entries ${JSON.stringify(state.entries)}`;

async function play(url, seed, progress) {
  const started = Date.now();
  const deadline = started + limits.wholeGameMs;
  const browser = await puppeteer.launch({
    executablePath: chromium(),
    headless: true,
    pipe: true,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--no-first-run', ...(process.getuid() === 0 ? ['--no-sandbox'] : [])],
  });
  try {
    const page = await browser.newPage();
    const cdp = await page.createCDPSession();
    await page.goto(url, {waitUntil: 'load', timeout: 30000});

    const read = async () => survey(new Reading((await cdp.send('Accessibility.getFullAXTree')).nodes));
    const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    const ended = (state) => state.announcements.some((text) => gameEnd.test(text)) && state.endTable !== null;
    const signature = (state) => JSON.stringify([state.status, state.newestId, state.entries]);

    // Waits until the game has taken the last answer (the newest entry is another one, or the
    // question changed) and then waits on a question that stands still over two readings, or
    // until the game is over. Fails when the page is quiet too long or the game runs too long.
    let lastChange = Date.now();
    let lastSignature = '';
    const settle = async (answered) => {
      let previous = null;
      for (;;) {
        const state = await read();
        const refused = state.announcements.find((text) => refusal.test(text));
        if (refused) throw new PageFault(`the game refused an answer: "${refused}" (${describe(state)})`);
        if (ended(state)) return state;
        const now = Date.now();
        if (signature(state) !== lastSignature) {
          lastSignature = signature(state);
          lastChange = now;
        }
        if (now > deadline) throw new PageFault(`the game did not end within ${limits.wholeGameMs / 1000} s (${describe(state)})`);
        if (now - lastChange > limits.quietMs) {
          throw new PageFault(`the page did not change for ${limits.quietMs / 1000} s (${describe(state)}; ` +
            `the last answer ${JSON.stringify(progress.lastAnswer)})`);
        }
        const moved = answered === null || state.newestId !== answered.newestId || state.status !== answered.status;
        if (moved && state.status !== '' && previous !== null && signature(previous) === signature(state)) return state;
        previous = moved ? state : null;
        await sleep(limits.readIntervalMs);
      }
    };

    const first = await read();
    for (const [present, what] of [
      [first.application !== undefined, 'element of role application named "conquest..."'],
      [first.log !== null, 'log named "Messages"'],
      [first.log === null || (Reading.property(first.log, 'live') ?? 'off') === 'off', 'log that is read on request, not live'],
      [first.reading.find('status', 'Question') !== null, 'status named "Question"'],
      [first.reading.find('alert', 'Announcements') !== null, 'alert named "Announcements"'],
    ]) {
      if (!present) throw new PageFault(`the page's accessibility tree has no ${what}`);
    }

    // Waits until the question's announcement is in (what the page hands a screen reader comes
    // a moment after the tree's change) and nothing more comes for a moment.
    const saidBefore = new Set();
    const heard = async (state) => {
      if (!state.speaks) return state;
      const asked = plain(state.entries.at(-1) ?? '') || state.status;
      const end = Date.now() + limits.announcedMs;
      let count = -1;
      let since = Date.now();
      while (Date.now() < end) {
        const fresh = state.spoken.filter((said) => !saidBefore.has(said.id));
        if (fresh.length !== count) {
          count = fresh.length;
          since = Date.now();
        }
        if (fresh.some((said) => said.text.includes(asked)) && Date.now() - since >= limits.echoMs) break;
        await sleep(limits.readIntervalMs);
        state = await read();
      }
      return state;
    };

    const strategy = new BlindStrategy(seed);
    let answered = null;
    let state = await settle(null);
    while (!ended(state)) {
      if (progress.answers >= limits.steps) throw new PageFault(`no end after ${limits.steps} answers (${describe(state)})`);
      if (!state.focused) throw new PageFault(`the game element lost the focus (${describe(state)})`);
      const question = readQuestion(state.status, state.entries);
      if (question === null) throw new PageFault(`a question this player cannot read (${describe(state)})`);
      const answer = strategy.answer(question, state.board === null ? new Map() : readBoard(state));
      // What a screen reader was handed since the last answer: the question at most once (and
      // at least once, where the page speaks), no refusal more than once.
      state = await heard(state);
      const asked = plain(state.entries.at(-1) ?? '') || state.status;
      const fresh = state.spoken.filter((said) => !saidBefore.has(said.id));
      const times = fresh.filter((said) => said.text.includes(plain(asked))).length;
      if (state.speaks && times !== 1) {
        throw new PageFault(`the question "${asked}" was announced ${times} times: ${JSON.stringify(fresh.map((said) => said.text))}`);
      }
      for (const said of state.spoken) saidBefore.add(said.id);
      progress.heard += fresh.length;
      for (const [n, key] of [...answer].entries()) {
        if (n === answer.length - 1 && answer.length > 1 && state.speaks) {
          // Typed characters are the screen reader's own echo: nothing is announced for them.
          await sleep(limits.echoMs);
          const typing = (await read()).spoken.filter((said) => !saidBefore.has(said.id));
          if (typing.length > 0) {
            throw new PageFault(`announced while "${answer}" was typed: ${JSON.stringify(typing.map((said) => said.text))}`);
          }
        }
        if (key === '\n') await page.keyboard.press('Enter');
        else await page.keyboard.type(key);
      }
      progress.keys += answer;
      progress.lastAnswer = answer;
      progress.answers++;
      answered = state;
      state = await settle(answered);
    }

    const endRows = state.reading.table(state.endTable);
    return {
      seed,
      announcements: state.announcements,
      victory: state.entries.filter((text) => /CONQUERED THE WORLD/.test(text)),
      board: [...readBoard(state)].map(([country, record]) => ({country, owner: record.owner, armies: record.armies})),
      cycles: endRows.length - 1,
      answers: progress.answers,
      heard: progress.heard,
      ...strategy.counts,
      seconds: (Date.now() - started) / 1000,
    };
  } finally {
    await browser.close();
  }
}

const [url, seed, keysFile, reportFile] = process.argv.slice(2);
if (reportFile === undefined || !/^\d+$/.test(seed)) {
  console.error('usage: node tests/web/blind_player.mjs URL SEED KEYS REPORT');
  process.exit(2);
}
// The keys are written however the game went, so that a failed game can be replayed.
const progress = {keys: '', lastAnswer: null, answers: 0, heard: 0};
try {
  const report = await play(url, Number(seed), progress);
  writeFileSync(reportFile, JSON.stringify(report, null, 2) + '\n');
} catch (error) {
  console.error(`blind_player.mjs: ${error instanceof PageFault ? error.message : error.stack}`);
  process.exitCode = 1;
} finally {
  writeFileSync(keysFile, progress.keys);
}
