create or alter procedure NAV_SZLAEXP_SZLA_FOK_712 (
  PDATTOL date,
  PDATUIG date,
  PTELNUM integer,
  PBTOKOD varchar(3),
  PELONLK char(1),
  PNULNLK char(1))
returns (
  SZLASRC integer,
  SZLANUM integer,
  KELTDAT date,
  SZLASZAM varchar(20),
  SZLATIP varchar(3),
  ELOZMSZLASZAM varchar(20),
  VEVADOSZAM varchar(13),
  VEVNEV varchar(60),
  VEVCIM varchar(80),
  AFAOSZ numeric(15,4),
  VALKOD varchar(3),
  BRUOSZ numeric(15,4))
as
declare KELTEV integer;
declare BTOKOD varchar(3);
declare SORSZA integer;
declare BTOAZO varchar(5);
declare STORNO char(1);
declare HIVSZA varchar(20);
declare STOSRC integer;
declare STONUM integer;
begin
  if (PELONLK is null or PELONLK not in ('I', 'N')) then
    exception PARAM_ERROR 'pELONLK csak "I"gen vagy "N"em lehet';
  if (PNULNLK is null or PNULNLK not in ('I', 'N')) then
    exception PARAM_ERROR 'pNULNLK csak "I"gen vagy "N"em lehet';

  for select v.VSZSRC, v.VSZNUM, v.DATUMA, v.KELTEV, v.BTOKOD, v.SORSZA, t.BTOAZO,
             v.STORNO, v.HIVSZA, v.STOSRC, v.STONUM,
             p.ADOSZA, p.PARNEV,
             substring(p.IRASZA || ' ' || p.VAROSA || ', ' || p.UTCASZ from 1 for 80),
             v.VALKOD, v.VALOSZ
        from FOKVSZ v
        join HOTTEL t on t.TELNUM = v.TELNUM
        join HOTPAR p on p.PARKOD = v.PARKOD
       where v.DATUMA between :PDATTOL and :PDATUIG
         and v.FAJKOD = 'V'
         and v.OSZPLD is not null
         and (:PELONLK = 'N' or v.JELLEG is distinct from 'E')
         and v.TELNUM = :PTELNUM
         and v.BTOKOD = :PBTOKOD
         and v.SORSZA > -20000000
       order by v.DATUMA, t.BTOAZO, v.BTOKOD, v.SORSZA
        into :SZLASRC, :SZLANUM, :KELTDAT, :KELTEV, :BTOKOD, :SORSZA, :BTOAZO,
             :STORNO, :HIVSZA, :STOSRC, :STONUM,
             :VEVADOSZAM, :VEVNEV, :VEVCIM,
             :VALKOD, :BRUOSZ
  do
  begin
    execute procedure GET_SZAMLASZAM('FOK', :KELTEV, :BTOKOD, :SORSZA, :BTOAZO)
      returning_values :SZLASZAM;

    if (STORNO in ('N', 'S')) then
      SZLATIP = 'NOR';
    else if (STORNO = 'J') then
      SZLATIP = 'SZN';
    else if (STORNO = 'H') then
      SZLATIP = 'MN';
    else
      SZLATIP = '???';

    ELOZMSZLASZAM = null;
    if (STORNO in ('J', 'H')) then
    begin
      ELOZMSZLASZAM = HIVSZA;
      select v.KELTEV, v.BTOKOD, v.SORSZA, t.BTOAZO
        from FOKVSZ v
        left join HOTTEL t on t.TELNUM = v.TELNUM
       where v.VSZSRC = :STOSRC and v.VSZNUM = :STONUM
        into :KELTEV, :BTOKOD, :SORSZA, :BTOAZO;
      if (row_count > 0) then
        execute procedure GET_SZAMLASZAM('FOK', :KELTEV, :BTOKOD, :SORSZA, :BTOAZO)
          returning_values :ELOZMSZLASZAM;
    end

    if (PELONLK = 'I') then
      select sum(l.AFAOSZ), sum(l.VALOSZ)
        from FOKVST l
       where l.VSZSRC = :SZLASRC and l.VSZNUM = :SZLANUM
         and l.ELOVST is null
        into :AFAOSZ, :BRUOSZ;
    else
      select sum(l.AFAOSZ)
        from FOKVST l
       where l.VSZSRC = :SZLASRC and l.VSZNUM = :SZLANUM
        into :AFAOSZ;

    if (PNULNLK = 'N' or BRUOSZ not between -0.01 and 0.01) then
      suspend;
  end
end!!
