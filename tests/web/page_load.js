// The page's load time in headless Chromium: navigation start to the title
// page drawn, over several fresh loads, with the page's own marks (runtime
// ready, save folder read, fonts loaded, game started). Given more than one
// page folder, their loads take turns, so the figures compare.
//   node page_load.js <runs> <page folder>...
'use strict';
const fs = require('fs');
const {serve, kChromiumArgs} = require('./page_server.js');

const [runsArg, ...pageDirs] = process.argv.slice(2);
const runs = Number(runsArg) || 7;
const chromiumPath = process.env.ER_CHROMIUM || '/usr/bin/chromium';
const playwright = require('playwright-core');
if (!fs.existsSync(chromiumPath)) throw new Error('no Chromium at ' + chromiumPath);

function median(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}
function figure(xs) {
  return 'median ' + String(Math.round(median(xs))).padStart(5) + ' ms, range ' + Math.round(Math.min(...xs)) + ' - ' +
         Math.round(Math.max(...xs)) + ' ms';
}

async function load(browser, url) {
  // A fresh context each time: nothing cached, an empty save folder.
  const context = await browser.newContext({viewport: {width: 1280, height: 640}});
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.erTitleDrawnMs, null, {timeout: 20000});
  const at = await page.evaluate(() => {
    const at = {};
    for (const m of performance.getEntriesByType('mark')) at[m.name.replace(/^er-/, '')] = m.startTime;
    for (const r of performance.getEntriesByType('resource')) {
      const name = r.name.replace(/^.*\//, '');
      if (/^escape_rooms\./.test(name)) at[name + ' fetched'] = r.responseEnd;
    }
    at['title drawn'] = Module.erTitleDrawnMs;
    return at;
  });
  await context.close();
  return at;
}

(async () => {
  const servers = await Promise.all(pageDirs.map(serve));
  const urls = servers.map(s => 'http://127.0.0.1:' + s.address().port + '/index.html');
  const browser = await playwright.chromium.launch({executablePath: chromiumPath, args: kChromiumArgs});
  const rows = pageDirs.map(() => []);
  await load(browser, urls[0]);  // the browser's own first start, not counted
  for (let i = 0; i < runs; ++i)
    for (let p = 0; p < urls.length; ++p) rows[p].push(await load(browser, urls[p]));
  await browser.close();
  servers.forEach(s => s.close());
  pageDirs.forEach((dir, p) => {
    console.log(dir + ' (' + runs + ' loads, ms from navigation start):');
    const keys = Object.keys(rows[p][0]).sort((a, b) => rows[p][0][a] - rows[p][0][b]);
    for (const k of keys) console.log('  ' + k.padEnd(26) + figure(rows[p].map(r => r[k]).filter(x => x !== undefined)));
  });
})().catch(e => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
