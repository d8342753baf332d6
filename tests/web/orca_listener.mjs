// What Orca says of the page: plays the start-up and a whole turn in Debian's Chromium (with its
// accessibility on, under the X display and the buses orca_test.sh started) and reads what Orca
// spoke from Orca's debug file, line by line, as it is written. Each step types its keys one at a
// time, as a player does, and waits until Orca has spoken the question that follows and gone
// quiet; then the checks hold what was heard against what a player needs:
//
// - the seed question spoken at the opening, and the standing question again when the page
//   regains the focus;
// - after each refusal, the refusal and then the question that now stands;
// - each question at most once, and nothing at all while an answer is typed (the typed
//   characters are the screen reader's own echo);
// - the computers' turns spoken in the log's order (the native program's transcript of the same
//   keys), each of their attacks once, at its end, none of its exchanges one by one;
// - a placement confirmed; no region's name spoken twice over; no marker spoken as a symbol.
//
//   node tests/web/orca_listener.mjs URL ORCA_DEBUG_FILE TRANSCRIPT HEARD
//
// HEARD: what Orca spoke, step by step, written however the run went. Exit status 0 when every
// check holds; each failed check is one line on standard error.
import {closeSync, openSync, readFileSync, readSync, writeFileSync} from 'node:fs';
import puppeteer from 'puppeteer-core';

const [url, debugFile, transcriptFile, heardFile] = process.argv.slice(2);
if (heardFile === undefined) {
  console.error('usage: node tests/web/orca_listener.mjs URL ORCA_DEBUG_FILE TRANSCRIPT HEARD');
  process.exit(2);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Orca's text with the game's runs of blanks made one, as a listener hears them.
const plain = (text) => text.replace(/\s+/g, ' ').trim();

// Orca's debug file, read as it grows: each "SPEECH OUTPUT: '...'" line is one utterance (the
// voice settings Orca logs after the closing quote left out).
class Speech {
  constructor(file) {
    this.file = file;
    this.offset = 0;
    this.rest = '';
    this.heard = [];
    this.lastAt = Date.now();
  }

  poll() {
    let descriptor;
    try {
      descriptor = openSync(this.file, 'r');
    } catch {
      return;
    }
    const buffer = Buffer.alloc(1 << 16);
    for (;;) {
      const count = readSync(descriptor, buffer, 0, buffer.length, this.offset);
      if (count <= 0) break;
      this.offset += count;
      this.rest += buffer.toString('latin1', 0, count);
    }
    closeSync(descriptor);
    const lines = this.rest.split('\n');
    this.rest = lines.pop();
    for (const raw of lines) {
      const line = Buffer.from(raw, 'latin1').toString('utf8');
      const found = /SPEECH OUTPUT: '(.*)'\s*(?:\[?\{.*\}\]?)?\s*$/.exec(line);
      if (found) {
        this.heard.push(plain(found[1]));
        this.lastAt = Date.now();
      }
    }
  }

  // Waits until Orca has been quiet for `quietMs`, at most `limitMs`.
  async quiet(quietMs, limitMs) {
    const end = Date.now() + limitMs;
    while (Date.now() < end) {
      this.poll();
      if (Date.now() - this.lastAt >= quietMs) return;
      await sleep(50);
    }
  }

  // Waits until an utterance from `from` on matches `pattern`, at most `limitMs`; true if one did.
  async until(from, pattern, limitMs) {
    const end = Date.now() + limitMs;
    while (Date.now() < end) {
      this.poll();
      if (this.heard.slice(from).some((text) => pattern.test(text))) return true;
      await sleep(50);
    }
    return false;
  }
}

// The steps: the keys typed one at a time, then the question that must follow (a pattern of its
// words), the refusal before it, and what else must be said.
const seedQuestion = /RANDOM NUMBER SEED|Random seed/i;
const placement = /TROOPS TO ADD/;
const menu = /ATTACK, PASS, MOVE OR REFRESH/;
const target = /ATTACK WHO/;
const source = /FROM WHICH OF YOUR COUNTRIES/;
const goAgain = /GO AGAIN/;
const steps = [
  {name: 'the opening', keys: [], question: seedQuestion},
  {name: 'the seed', keys: ['7', '3', 'Enter'], question: /FAST OR SLOW|Fast or slow/},
  {name: 'the speed', keys: ['F'], question: /PRESS ANY KEY|Any key/i},
  {name: 'the deal', keys: [' '], question: placement},
  {name: 'a placement', keys: ['4', '0', ',', '5', 'Enter'], question: menu, said: /5 added to 40/},
  {name: 'the attack', keys: ['A'], question: target},
  {name: 'an own country as target', keys: ['3', 'Enter'], refusal: /THAT IS YOUR OWN COUNTRY/,
    question: target},
  {name: 'the target', keys: ['2', 'Enter'], question: source},
  {name: 'a source not owned', keys: ['1', 'Enter'], refusal: /THAT IS NOT YOUR COUNTRY/,
    question: target},
  {name: 'the target again', keys: ['2', 'Enter'], question: source},
  {name: 'the source', keys: ['5', 'Enter'], question: goAgain, said: /4 AGAINST 1/},
  {name: 'go again', keys: ['Y'], question: goAgain, said: /3 AGAINST 1/},
  {name: 'go again to the conquest', keys: ['Y'], question: /HOW MANY TO MOVE/,
    said: /YOU HAVE WON THE COUNTRY/},
  {name: 'the move-in', keys: ['2', 'Enter'], question: menu},
  {name: 'the pass and the computers\' turns', keys: ['P'], question: placement, computers: true},
  {name: 'the focus regained', refocus: true, question: placement},
];

const failures = [];
function check(what, ok) {
  if (!ok) {
    failures.push(what);
    console.error(`orca_listener.mjs: ${what}`);
  }
  return ok;
}

// The computers' turns as the native program's log has them: the lines from the Soviet Block's
// heading to the human's next question, each heading without its marker, and each attack (its
// announcement, its exchanges, the conquest) as the one sentence that tells it at its end.
const attackLine = /^(\d+) ATTACKING (\d+)$/;
const exchangeLine = /^\d+(\.\d+)? AGAINST \d+(\.\d+)?$|OF THEIR TROOPS AGAINST|^THEY HAVE WON THE COUNTRY$/;
function computersTurns(transcript) {
  const lines = transcript.split('\n');
  const first = lines.findIndex((line) => /^# SOVIET BLOCK/.test(line));
  const expected = [];
  for (const line of lines.slice(first)) {
    if (placement.test(line)) break;
    const attack = attackLine.exec(plain(line));
    if (line.startsWith('# ')) expected.push(plain(line.slice(2).replace(/\s*\([^)]*\)\s*$/, '')));
    else if (attack) expected.push(`attacks ${attack[2]}`, `from ${attack[1]} with`);
    else if (exchangeLine.test(plain(line))) continue;
    else if (line.trim() !== '') expected.push(plain(line));
  }
  return expected;
}

const speech = new Speech(debugFile);
const record = [];
const browser = await puppeteer.launch({
  executablePath: process.env.CONQUEST_CHROMIUM || '/usr/bin/chromium',
  headless: false,
  pipe: true,
  env: process.env,
  args: ['--force-renderer-accessibility', '--no-first-run', '--disable-gpu',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--password-store=basic', '--window-position=0,0', '--window-size=1280,1000',
    ...(process.getuid() === 0 ? ['--no-sandbox'] : []), url],
});
try {
  speech.poll();
  const page = (await browser.pages()).find((tab) => tab.url().startsWith(url)) ??
    (await browser.pages())[0];
  await page.waitForFunction('document.documentElement.dataset.firstPicture', {timeout: 60000});

  for (const step of steps) {
    const start = speech.heard.length;
    let typedUpTo = start;  // what was heard before the step's last key
    if (step.refocus) {
      // Another tab in front, then the game's again: as a player coming back to the page.
      const other = await browser.newPage();
      await speech.quiet(1000, 8000);
      await other.close();
      await page.bringToFront();
    }
    for (const [n, key] of (step.keys ?? []).entries()) {
      if (n === step.keys.length - 1) {
        speech.poll();
        typedUpTo = speech.heard.length;
      }
      if (key.length === 1) await page.keyboard.type(key);
      else await page.keyboard.press(key);
      if (n < step.keys.length - 1) await sleep(400);
    }
    const questionHeard = await speech.until(start, step.question, step.computers ? 90000 : 20000);
    await speech.quiet(1500, 20000);
    const heard = speech.heard.slice(start);
    record.push(`== ${step.name}`, ...heard);
    writeFileSync(heardFile, record.join('\n') + '\n');

    const asked = heard.filter((text) => step.question.test(text)).length;
    check(`${step.name}: the question ${step.question} was ${asked === 0 ? 'not spoken' : `spoken ${asked} times`}`,
      questionHeard && asked === 1);
    if (step.keys && step.keys.length > 1) {
      const whileTyping = speech.heard.slice(start, typedUpTo);
      check(`${step.name}: spoken while the answer was typed: ${JSON.stringify(whileTyping)}`,
        whileTyping.length === 0);
    }
    if (step.refusal) {
      const refused = heard.findIndex((text) => step.refusal.test(text));
      const after = refused < 0 ? -1 : heard.findLastIndex((text) => step.question.test(text));
      const sameLine = refused >= 0 && after === refused &&
        step.question.exec(heard[refused]).index > step.refusal.exec(heard[refused]).index;
      check(`${step.name}: the refusal ${step.refusal} ${refused < 0 ? 'not spoken' : 'not followed by the question'}`,
        refused >= 0 && (after > refused || sameLine));
    }
    if (step.said) {
      check(`${step.name}: ${step.said} not spoken`, heard.some((text) => step.said.test(text)));
    }
    if (step.computers) {
      // Every line of the computers' turns, in the log's order.
      const spoken = heard.join(' | ');
      let at = 0;
      const missing = [];
      for (const line of computersTurns(readFileSync(transcriptFile, 'utf8'))) {
        const found = spoken.indexOf(line, at);
        if (found < 0) missing.push(line);
        else at = found + line.length;
      }
      check(`${step.name}: not spoken in the log's order: ${JSON.stringify(missing)}`,
        missing.length === 0);
      // No exchange of their attacks said one by one: nothing was asked meanwhile.
      const exchanges = heard.filter((text) => /\d ATTACKING \d|\d AGAINST \d/.test(text));
      check(`${step.name}: a computer's exchanges spoken one by one: ${JSON.stringify(exchanges)}`,
        exchanges.length === 0);
    }
  }

  const all = speech.heard;
  const doubled = all.filter((text) =>
    /\b(Question|Odds|Note|Messages|Announcements|Hints|Position|Legend|Continents)\b[.:,]? \1\b/i.test(text));
  check(`a region's name spoken twice over: ${JSON.stringify(doubled)}`, doubled.length === 0);
  const symbols = all.filter((text) => /[◊Δ]|\(\*\)/.test(text));
  check(`a marker spoken as a symbol: ${JSON.stringify(symbols)}`, symbols.length === 0);
} catch (error) {
  check(`the run stopped: ${error.stack}`, false);
} finally {
  writeFileSync(heardFile, record.join('\n') + '\n');
  await browser.close();
}
process.exitCode = failures.length === 0 ? 0 : 1;
